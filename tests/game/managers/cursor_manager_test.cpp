// The game's cursor: idle replay, hiding, the system cursor, a carried item
// and cursors replaced while current.
#include "expect_failure.h"
#include "real_engine.h"
#include "helpers/gfx/hgeanimation.h"
#include "managers/cursor_manager.h"
#include "managers/entity_manager/entity_manager.h"
#include "common/common.h"
#include "process_state.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CursorTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        UseEngine(&engine());
        texture_ = engine().AddTexture(64, 16);
    }
    void TearDown() override {
        // The manager goes before the base class tears the engine down, so that its destructor
        // does not run after that.
        cursors_.reset();
        FakeEngineTest::TearDown();
    }
    // Eight frames at one a second, played once.
    std::unique_ptr<hgeAnimation> Animation() const {
        auto animation = std::make_unique<hgeAnimation>(texture_, 8, 1.0f, 0, 0, 8, 8);
        animation->SetPlayMode(HGEANIM_FWD | HGEANIM_NOLOOP);
        return animation;
    }
    std::size_t DrawnQuads() {
        // Quads left from earlier draws are dropped first, so the count belongs to this one
        // Render.
        engine().quads.clear();
        cursors_->Render();
        return engine().TakeQuads().size();
    }

    HTEXTURE texture_ = 0;
    // Made together with the fixture, before SetUp calls UseEngine, so the constructor can't rely
    // on that call.
    std::unique_ptr<CursorManager> cursors_ = std::make_unique<CursorManager>();
};

// An entity that counts its draws, standing in for a carried item.
class CountingEntity : public Entity {
public:
    void Render() override { ++renders; }
    int renders = 0;
};

TEST_F(CursorTest, ARestingMouseReplaysTheAnimationAfterTheIdleTime) {
    const auto animation = Animation();
    cursors_->Add(std::make_shared<Helpers::Cursor>("hand", animation.get(), 5.0f));
    cursors_->Select("hand");
    // A started animation shows its first frame for the first step.
    for (int second = 1; second <= 4; ++second) cursors_->Update(1.0f);
    EXPECT_EQ(animation->CurrentFrame(), 3);
    cursors_->Update(1.0f);  // five seconds at rest: from the start again
    EXPECT_EQ(animation->CurrentFrame(), 0);

    for (int second = 1; second <= 4; ++second) cursors_->Update(1.0f);
    // Four seconds of rest have gone by, so without this move the next update would replay. The
    // move's own update counts as zero, four more reach frame 7, where the animation holds, and
    // the fifth replays it.
    engine().mouseX = 3;  // a move starts the count afresh
    cursors_->Update(1.0f);
    for (int second = 1; second <= 4; ++second) cursors_->Update(1.0f);
    EXPECT_EQ(animation->CurrentFrame(), 7);
    cursors_->Update(1.0f);
    EXPECT_EQ(animation->CurrentFrame(), 0);

    // -1 never replays.
    const auto once = Animation();
    Helpers::Cursor never("never", once.get(), -1.0f);
    for (int second = 1; second <= 12; ++second) never.Update(1.0f);
    EXPECT_EQ(once->CurrentFrame(), 7);
    ExpectFailure([] { Helpers::Cursor("none", nullptr, 5.0f); }, "anim is NULL. (cursor 'none')", "managers");
    // The fourth argument names the animation that was looked for, and serves to make the message
    // say which resource is absent.
    ExpectFailure([] { Helpers::Cursor("hand", nullptr, 5.0f, "pointing"); },
                  "anim is NULL. (cursor 'hand': no animation 'pointing' among the resources)", "managers");
}

TEST_F(CursorTest, HiddenSystemAndDialogDecideWhatIsDrawn) {
    const auto animation = Animation();
    cursors_->Add(std::make_shared<Helpers::Cursor>("hand", animation.get(), -1.0f));
    EXPECT_EQ(DrawnQuads(), 0u);  // none selected
    cursors_->Select("hand");
    // An unknown name leaves the selected cursor as it was.
    cursors_->Select("unknown");
    EXPECT_EQ(cursors_->GetCurrent()->GetName(), "hand");
    EXPECT_EQ(DrawnQuads(), 1u);
    engine().mouseOver = false;
    EXPECT_EQ(DrawnQuads(), 0u);
    engine().mouseOver = true;

    cursors_->Hide(true);
    cursors_->Update(1.0f);
    EXPECT_EQ(animation->CurrentFrame(), 0);  // not advanced while hidden
    EXPECT_EQ(DrawnQuads(), 0u);
    cursors_->SetOverDialog(true);
    EXPECT_EQ(DrawnQuads(), 1u);  // but drawn over a dialog
    cursors_->SetOverDialog(false);
    cursors_->Hide(false);

    CountingEntity item;
    cursors_->ShowSystem(true);
    cursors_->SetHoverItem(&item);
    // With the system cursor shown the game's own is not drawn, but the carried item still is;
    // CountingEntity adds no quads, hence zero here and one render below.
    EXPECT_EQ(DrawnQuads(), 0u);
    EXPECT_EQ(item.renders, 1);
    cursors_->SetOverDialog(true);
    DrawnQuads();
    EXPECT_EQ(item.renders, 1);
    // Update forgets the item, so the draw after the dialog has closed does not reach it and the
    // count stays at 1.
    cursors_->Update(0.1f);  // the item is registered again each frame
    cursors_->SetOverDialog(false);
    DrawnQuads();
    EXPECT_EQ(item.renders, 1);
}

TEST_F(CursorTest, AReplacedCurrentCursorStaysUsableUntilTheNextSelect) {
    const auto first = Animation();
    const auto second = Animation();
    cursors_->Add(std::make_shared<Helpers::Cursor>("hand", first.get(), -1.0f));
    cursors_->Select("hand");
    const Helpers::Cursor* old = cursors_->GetCurrent();
    // Adding under a name in use replaces the entry only. The current cursor must stay alive,
    // since it is still updated and drawn until Select looks the name up again.
    cursors_->Add(std::make_shared<Helpers::Cursor>("hand", second.get(), -1.0f));
    EXPECT_EQ(cursors_->GetCurrent(), old);
    for (int step = 0; step < 3; ++step) cursors_->Update(1.0f);
    EXPECT_EQ(first->CurrentFrame(), 2);
    EXPECT_EQ(DrawnQuads(), 1u);
    cursors_->Select("hand");
    for (int step = 0; step < 2; ++step) cursors_->Update(1.0f);
    EXPECT_EQ(second->CurrentFrame(), 1);
    // The first animation stands where it was at the switch, so only the selected cursor is
    // advanced.
    EXPECT_EQ(first->CurrentFrame(), 2);
}

TEST(CursorManagerStates, TheSystemCursorShowsWhereTheGameDrawsNone) {
    testing_support::RealEngine hge;
    g_hge = hge.get();
    CursorManager cursors;
    cursors.ShowSystem(false);
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    cursors.Hide(true);
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    cursors.SetOverDialog(true);  // the game still draws its own over dialogs
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));

    cursors.ShowSystem(true);
    EXPECT_FALSE(hge->System_GetState(HGE_HIDEMOUSE));
    // Hide(true) hides the pointer although SetOverDialog was last called with true, and calling
    // that again brings it back: the order of the calls matters, not just their values.
    cursors.Hide(true);
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    cursors.SetOverDialog(true);
    EXPECT_FALSE(hge->System_GetState(HGE_HIDEMOUSE));
    cursors.SetOverDialog(false);
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    cursors.DisableButtons(true);
    EXPECT_TRUE(hge->System_GetState(HGE_DISABLEBUTTONS));
    // The engine ends with this test, so the global must not keep pointing at it for the tests
    // that follow.
    g_hge = nullptr;
}

}  // namespace
