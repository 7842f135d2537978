// The developer console on its own: fitting, output, running lines, history,
// completion, editing keys, paste and drawing, through the in-memory engine.
#include "common/developer_mode_flag.h"
#include "debug.h"
#include "gui_common_controls/console.h"
#include "gui_common_controls/console_output.h"
#include "debug.h"
#include "helpers/text/hgefont.h"
#include "screen_fixture.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>

namespace {

class ConsoleTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A font of 10 x 20 glyphs for every printable character but the
        // quote, each in a cell of its own, 16 to a row of the bitmap.
        std::string font = "[HGEFONT]\nBitmap=font.png\n";
        for (int c = 0x20; c < 0x7F; ++c) {
            if (c == '"') continue;
            const int cell = c - 0x20;
            font += "Char=\"" + std::string(1, static_cast<char>(c)) + "\"," + std::to_string(cell % 16 * 10) + "," +
                    std::to_string(cell / 16 * 20) + ",10,20,0,0\n";
        }
        engine().files["console.fnt"] = font;
        engine().images["font.png"] = {160, 120};
        engine().screenWidth = 1024;
        engine().screenHeight = 768;
        font_ = std::make_unique<hgeFont>("console.fnt");
        savedFont_ = g_systemFont;
        g_systemFont = font_.get();
        ConsoleInstallPrint(g_luaState);
        ConsoleOutputClear();
        console_ = std::make_unique<Console>();
        console_->SetCompleter(lua_api_names_containing);
        console_->FitToScreen();
    }
    void TearDown() override {
        console_.reset();
        g_systemFont = savedFont_;
        font_.reset();
        engine().held.clear();
        ScreenFixture::TearDown();
    }
    // Letters, digits and the space come with their own keys, the rest as
    // the packet key, as the engine gives characters without a key.
    void Type(const std::string& text) {
        for (char c : text) {
            const int key = std::isalnum(static_cast<unsigned char>(c)) || c == ' '
                                ? std::toupper(static_cast<unsigned char>(c))
                                : 0xE7;
            console_->OnKey(key, c);
        }
    }
    void Enter(const std::string& line) {
        Type(line);
        console_->OnKey(HGEK_ENTER, '\r');
    }
    // The output lines that hold text.
    std::string Shown() const {
        const std::string& output = console_->GetOutput();
        const std::size_t first = output.find_first_not_of('\n');
        return first == std::string::npos ? "" : output.substr(first);
    }
    // The text drawn, read back from the glyphs' cells, by the top of each
    // row; the panel itself is left out.
    std::map<float, std::string> DrawnRows() {
        engine().TakeQuads();
        console_->Draw();
        std::map<float, std::string> rows;
        for (const hgeQuad& q : engine().TakeQuads()) {
            if (q.tex == 0) continue;
            const int column = static_cast<int>(std::lround(q.v[0].tx * 160.0f / 10.0f));
            const int row = static_cast<int>(std::lround(q.v[0].ty * 120.0f / 20.0f));
            rows[q.v[0].y] += static_cast<char>(0x20 + row * 16 + column);
            EXPECT_LE(q.v[1].x, console_->rect.x2) << "a glyph beyond the panel, row " << q.v[0].y;
        }
        return rows;
    }
    std::unique_ptr<Console> console_;
    std::unique_ptr<hgeFont> font_;
    hgeFont* savedFont_ = nullptr;
};

TEST_F(ConsoleTest, FitsTheTopHalfOfTheScreen) {
    EXPECT_EQ(console_->rect.x1, 0.0f);
    EXPECT_EQ(console_->rect.y1, 0.0f);
    EXPECT_EQ(console_->rect.x2, 1024.0f);
    EXPECT_EQ(console_->rect.y2, 384.0f);
    EXPECT_EQ(console_->GetInputLineOffset(), 364.0f);
    EXPECT_EQ(console_->GetLineCount(), 18);
    EXPECT_EQ(console_->GetOutput(), std::string(18, '\n'));
    EXPECT_TRUE(console_->GetName() == "console");
}

TEST_F(ConsoleTest, OutputShowsExactlyTheLinesThatFit) {
    const std::string many = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\n";  // 20 lines
    console_->SetOutput(many);
    EXPECT_EQ(console_->GetOutput(), many.substr(4));  // the last 18
    console_->SetOutput("x\ny\n");
    EXPECT_EQ(console_->GetOutput(), std::string(16, '\n') + "x\ny\n");
    const std::string exact = many.substr(4);
    console_->SetOutput(exact);
    EXPECT_EQ(console_->GetOutput(), exact);
}

// The kept output is the newest 16 KB of whole lines; a very long line is
// cut to its end, so the output before it stays.
TEST_F(ConsoleTest, KeepsTheNewestOutput) {
    const std::size_t kept = 16 * 1024;
    std::string shortLines;
    for (int i = 0; shortLines.size() <= kept + 100; ++i) shortLines += "line " + std::to_string(i) + "\n";
    const std::string longLine = std::string(20000, 'L') + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        std::string expected;
    };
    const std::string afterShort = shortLines.substr(shortLines.find('\n', shortLines.size() - kept) + 1);
    // A line longer than half of what is kept keeps its newest end.
    const std::size_t tail = kept / 2 - 3;
    const std::string cutLong = "..." + std::string(tail, 'L') + "\n";
    const Case cases[] = {
        {"short lines", {shortLines}, afterShort},
        {"short lines one at a time", {"line 0\n", shortLines.substr(7)}, afterShort},
        {"one long line", {longLine}, cutLong},
        {"the output before a long line stays",
         {"a\nprint(long)\n", longLine, "x\n"},
         "a\nprint(long)\n" + cutLong + "x\n"},
        {"a long line written in pieces",
         {"a\n", "p", std::string(kept, 'q'), "r", "\nb\n"},
         "a\n..." + std::string(tail - 1, 'q') + "r\nb\n"},
        {"short lines, then a long one",
         {shortLines, longLine},
         shortLines.substr(shortLines.find('\n', shortLines.size() - (kept - cutLong.size())) + 1) + cutLong},
        {"no line end at all", {std::string(kept + 5, 'n')}, "..." + std::string(tail, 'n')},
    };
    for (const Case& c : cases) {
        ConsoleOutputClear();
        testing::internal::CaptureStdout();
        std::string written;
        for (const std::string& text : c.writes) {
            ConsoleWrite(text);
            written += text;
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), written) << c.name;
        EXPECT_EQ(ConsoleOutputText().size(), c.expected.size()) << c.name;
        EXPECT_TRUE(ConsoleOutputText() == c.expected) << c.name;
    }
    ConsoleOutputClear();
}

TEST_F(ConsoleTest, RunsLinesAndShowsTheirOutputAndErrors) {
    Enter("print(1+1)");
    EXPECT_EQ(Shown(), "print(1+1)\n2\n");
    EXPECT_EQ(console_->GetInput(), "");
    EXPECT_EQ(console_->GetCursor(), 0);
    Enter("print(1+1)");
    EXPECT_EQ(console_->GetHistory(), std::vector<std::string>{"print(1+1)"});

    Enter("print('a', nil, true)");
    EXPECT_NE(Shown().find("print('a', nil, true)\na\tnil\ttrue\n"), std::string::npos);
    Enter("x =");
    EXPECT_NE(Shown().find("x =\n[string \"x =\"]:1: unexpected symbol near '<eof>'\n"), std::string::npos) << Shown();
    Enter("error({})");
    EXPECT_NE(Shown().find("(error object is a table value)\n"), std::string::npos);
    EXPECT_EQ(lua_get_stack(), "");
}

// What io.write and the standard output's write put on the standard output
// shows in the console too; other files are written as before.
TEST_F(ConsoleTest, WritesToTheStandardOutputShowInTheConsole) {
    ConsoleInstallPrint(g_luaState);   // a second time changes nothing
    testing::internal::CaptureStdout();
    Enter("io.write('a', 1.5, 2, '\\n')");
    Enter("print(io.stdout:write('b', 'c\\n'))");
    Enter("local f = io.tmpfile() io.output(f) io.write('hidden') f:write('!') io.output(io.stdout) "
          "f:seek('set') print(f:read('*a')) f:close()");
    Enter("io.write({})");
    Enter("print(pcall(io.stdout.write, 5))");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\na1.52\n"), std::string::npos) << out;
    EXPECT_NE(Shown().find("\na1.52\n"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("\nbc\ntrue\nlocal f"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("\nhidden!\n"), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("hiddenlocal"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("bad argument #1 to 'write' (string expected, got table)"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("false\t"), std::string::npos) << Shown();
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(ConsoleTest, TheGamesFailureIsShownAndLoggedAndTheGameGoesOn) {
    RegisterThrowingFunction();
    engine().log.clear();
    Enter("hge.throw_failure()");
    EXPECT_NE(Shown().find("hge.throw_failure()\nthrown by an hge function\n"), std::string::npos) << Shown();
    ASSERT_EQ(engine().log.size(), 1u);
    EXPECT_EQ(engine().log[0], "Console: thrown by an hge function\n");
    // A script that catches it itself goes on as before.
    Enter("print(pcall(hge.throw_failure))");
    EXPECT_NE(Shown().find("false\tthrown by an hge function\n"), std::string::npos) << Shown();
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(ConsoleTest, CompletesOverTheTableNamesInOrder) {
    Type("get_ti");
    console_->OnKey(HGEK_TAB, '\t');
    EXPECT_EQ(console_->GetInput(), "hge.get_title");
    EXPECT_EQ(console_->GetCursor(), 13);

    console_->OnKey(HGEK_ENTER, '\r');
    ConsoleOutputClear();
    Type("stream_vol");
    console_->OnKey(HGEK_ESCAPE, 27);
    EXPECT_EQ(console_->GetInput(), "stream_vol");
    EXPECT_EQ(Shown(), "hge.set_stream_volume\nhge.get_stream_volume\n\n");

    console_->OnKey(HGEK_HOME, 0);
    Type("zz");
    console_->OnKey(HGEK_TAB, '\t');
    EXPECT_EQ(console_->GetInput(), "zzstream_vol");
}

TEST_F(ConsoleTest, HistoryWalksAndWraps) {
    console_->OnKey(HGEK_UP, 0);
    EXPECT_EQ(console_->GetInput(), "");
    Enter("a=1");
    console_->OnKey(HGEK_UP, 0);
    EXPECT_EQ(console_->GetInput(), "a=1");
    console_->OnKey(HGEK_UP, 0);
    EXPECT_EQ(console_->GetInput(), "a=1");  // one entry wraps to itself
    console_->OnKey(HGEK_ENTER, '\r');
    Enter("b=2");
    Enter("c=3");
    std::string walked;
    for (int i = 0; i < 4; ++i) {
        console_->OnKey(HGEK_UP, 0);
        walked += console_->GetInput() + " ";
    }
    EXPECT_EQ(walked, "c=3 b=2 a=1 c=3 ");
    walked.clear();
    for (int i = 0; i < 3; ++i) {
        console_->OnKey(HGEK_DOWN, 0);
        walked += console_->GetInput() + " ";
    }
    EXPECT_EQ(walked, "b=2 c=3 a=1 ");
    EXPECT_EQ(console_->GetCursor(), 3);
}

TEST_F(ConsoleTest, EditingKeys) {
    Type("abcd");
    console_->OnKey(HGEK_LEFT, 0);
    console_->OnKey(HGEK_LEFT, 0);
    EXPECT_TRUE(console_->OnKey(HGEK_BACKSPACE, 8));   // erases b
    console_->OnKey(HGEK_DELETE, 0);                   // erases c
    EXPECT_EQ(console_->GetInput(), "ad");
    EXPECT_EQ(console_->GetCursor(), 1);
    console_->OnKey(HGEK_END, 0);
    console_->OnKey(HGEK_RIGHT, 0);
    console_->OnKey(HGEK_DELETE, 0);
    EXPECT_EQ(console_->GetCursor(), 2);
    console_->OnKey(HGEK_HOME, 0);
    console_->OnKey(HGEK_LEFT, 0);
    EXPECT_FALSE(console_->OnKey(HGEK_BACKSPACE, 8));
    EXPECT_TRUE(console_->OnKey(HGEK_X, 'x'));
    EXPECT_FALSE(console_->OnKey(HGEK_GRAVE, '`'));
    EXPECT_FALSE(console_->OnKey(HGEK_SHIFT, 0));
    EXPECT_EQ(console_->GetInput(), "xad");

    console_->OnKey(HGEK_END, 0);
    Type(std::string(300, 'q'));
    EXPECT_EQ(console_->GetInput().size(), 256u);
}

TEST_F(ConsoleTest, PastesOneLineOfTheClipboard) {
    std::string clipboard;
    bool available = true;
    console_->SetClipboardReader([&](std::string* text) {
        *text = clipboard;
        return available;
    });
    auto paste = [&](const std::string& text) {
        clipboard = text;
        engine().held = {HGEK_CTRL};
        const bool taken = console_->OnKey(HGEK_V, 0x16);
        engine().held.clear();
        return taken;
    };
    Type("x=");
    EXPECT_TRUE(paste("abc\r\nsecond line"));
    EXPECT_EQ(console_->GetInput(), "x=abc");
    EXPECT_EQ(console_->GetCursor(), 5);
    console_->OnKey(HGEK_HOME, 0);
    EXPECT_TRUE(paste("1\n2"));
    EXPECT_EQ(console_->GetInput(), "1x=abc");
    EXPECT_TRUE(paste("\nnothing before the line feed"));
    EXPECT_TRUE(paste("a\r\r\n"));
    EXPECT_EQ(console_->GetInput(), "1a\rx=abc");
    available = false;
    EXPECT_FALSE(paste("unused"));
    EXPECT_EQ(console_->GetInput(), "1a\rx=abc");

    console_->OnKey(HGEK_ENTER, '\r');
    available = true;
    EXPECT_TRUE(paste(std::string(300, 'p')));
    EXPECT_EQ(console_->GetInput().size(), 300u);
    // V without Ctrl is a letter.
    console_->OnKey(HGEK_ENTER, '\r');
    console_->OnKey(HGEK_V, 'v');
    EXPECT_EQ(console_->GetInput(), "v");
}

TEST_F(ConsoleTest, DrawsABlackPanelTheTextAndTheCaret) {
    Enter("print(7)");
    Type("abc");
    console_->OnKey(HGEK_LEFT, 0);
    g_systemFont->SetTint(0xFF123456);
    engine().TakeQuads();
    console_->Draw();
    const std::vector<hgeQuad> quads = engine().TakeQuads();
    ASSERT_GE(quads.size(), 2u);
    EXPECT_EQ(quads[0].tex, 0u);
    EXPECT_EQ(quads[0].v[0].col, 0xFF000000u);
    EXPECT_EQ(quads[0].v[0].x, 0.0f);
    EXPECT_EQ(quads[0].v[2].x, 1024.0f);
    EXPECT_EQ(quads[0].v[2].y, 384.0f);
    // Glyphs in green; the caret last, after ">ab" (the cursor is 2).
    EXPECT_EQ(quads[1].v[0].col, 0xFF00FF00u);
    EXPECT_EQ(quads.back().v[0].x, 30.0f);
    EXPECT_EQ(quads.back().v[0].y, 364.0f);
    EXPECT_EQ(g_systemFont->Tint(), 0xFF123456u);
}

// A line wider than the panel takes as many rows as it needs, broken at its
// blanks or, in a word wider than the panel, inside the word; the newest row
// is the lowest above the input line, and what does not fit goes off the top.
TEST_F(ConsoleTest, DrawsTheNewestRowsAboveTheInputLine) {
    std::string older;
    for (int line = 0; line < 20; ++line) older += "old " + std::to_string(line) + "\n";
    // Words of 3 letters and a blank: 25 of them fill a row of 1024 pixels.
    std::string words;
    for (int word = 0; word < 60; ++word) words += (word ? " w" : "w") + std::to_string(10 + word);
    const auto wordRow = [](int first, int last) {
        std::string row;
        for (int word = first; word <= last; ++word) row += (word > first ? " w" : "w") + std::to_string(10 + word);
        return row;
    };
    struct Case {
        const char* name;
        std::string output;
        std::vector<std::string> lowest;  // the rows above the input line, the newest last
    };
    const Case cases[] = {
        {"words", older + words + "\nnewest\n", {"old 19", wordRow(0, 24), wordRow(25, 49), wordRow(50, 59), "newest"}},
        {"a word wider than the panel",
         older + std::string(395, 'a') + "[END]\n",
         {"old 19", std::string(102, 'a'), std::string(102, 'a'), std::string(102, 'a'), std::string(89, 'a') + "[END]"}},
        {"an open line", older + "open", {"old 18", "old 19", "open"}},
        {"few lines", "one\n\ntwo\n", {"one", "", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_->SetOutput(c.output);
        std::map<float, std::string> rows = DrawnRows();
        EXPECT_EQ(rows[364.0f], ">|");
        rows.erase(364.0f);
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.begin()->first, 0.0f);
        EXPECT_EQ(rows.rbegin()->first, 340.0f) << "the newest row sits on the input line's";
        for (std::size_t k = 0; k < c.lowest.size(); ++k) {
            const float y = 340.0f - 20.0f * static_cast<float>(c.lowest.size() - 1 - k);
            EXPECT_EQ(rows[y], c.lowest[k]) << "row at " << y;
        }
    }
}

// The output ends with a line longer than all that is kept: the line's end
// shows under its echo and the output before it.
TEST_F(ConsoleTest, ALongLineShowsItsEndUnderTheEarlierOutput) {
    Enter("print('first')");
    Enter("print(string.rep('x', 20000) .. '[END]')");
    std::vector<std::string> shown;
    for (const auto& row : DrawnRows()) {
        if (!row.second.empty() && row.first < 364.0f) shown.push_back(row.second);
    }
    ASSERT_EQ(shown.size(), 18u);
    EXPECT_EQ(shown.back().substr(shown.back().size() - 6), "x[END]");
    EXPECT_NE(ConsoleOutputText().find("print('first')\nfirst\nprint(string.rep"), std::string::npos);
}

// Developer mode, in which the console opens, draws no frame or label of
// its own over the console's text.
TEST_F(ConsoleTest, DrawsTheSameInDeveloperMode) {
    Enter("print('first line')");
    const std::map<float, std::string> plain = DrawnRows();
    const bool developer = g_developerMode;
    g_developerMode = true;
    const std::map<float, std::string> inDeveloperMode = DrawnRows();
    g_developerMode = developer;
    EXPECT_EQ(inDeveloperMode, plain);
}

}  // namespace
