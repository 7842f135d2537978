// The shared settings of each kind of item, which a location's script
// tables set (the classes name them as their CommonData), and their start
// values. process_state.cpp keeps the one copy of each.
#pragma once

#include "helpers/values/hgevector.h"

#include <string>
#include <vector>

class hgeAnimation;
class hgeParticleSystem;
class hgeSprite;

// The coins' shared settings, from a location's "coin_common_data".
struct CoinCommonData {
    hgeParticleSystem* particles = nullptr;
    std::string clickEffect;
    std::string finishMovingEffect;
    hgeVector destination{0, 0};
    hgeVector fieldOffset{0, 0};
    hgeAnimation* flyAnimation = nullptr;
    float movingSpeed = 400.0f;
    std::string finishMoveEvent;
    std::string clickedEvent;
};

// The panel's shared settings, from "g_interactive_items_common".
struct InteractiveItemCommonData {
    std::vector<hgeVector> slots;
    float verticalStep = 64.0f;
    hgeSprite* backSprite = nullptr;
    hgeSprite* hilightSprite = nullptr;
    float speedMoveToPanel = 400.0f;
    std::string badClickEffect;
    std::string emptyClickEffect;
    std::string selectClickEffect;
};

// The twins' shared settings, from a location's "interactive_items_comon_data".
struct InteractiveItemOnLocationCommonData {
    hgeParticleSystem* particles = nullptr;
    std::string clickEffect;
    std::string finishMovingEffect;
    float itemMovingSpeed = 400.0f;
    std::string finishMovingEvent;
};

// The pieces' shared settings, read with the search items'.
struct PieceCommonData {
    hgeParticleSystem* particles = nullptr;
    std::string effectStart;
    std::string effectFinish;
    std::string clickedEvent;
    hgeVector priceOffset{0, 20};
};

// The strip's shared settings, from a location's "search_items_common_data".
struct SearchItemCommonData {
    hgeParticleSystem* particles = nullptr;
    hgeSprite* backSprite = nullptr;
    hgeSprite* backSpriteInteractive = nullptr;
    float timeToShift = 0.5f;
    hgeVector onScreenPosition{100, 800};
    hgeVector freeSpace{0, 0};
    int renderCount = 6;
};

// The usable items' shared settings, from "usable_items_common_data".
struct UsableItemCommonData {
    hgeParticleSystem* particles = nullptr;
    float timeBeforeNextBlink = 5.0f;
    float timeBeforeNextBlinkBase = 15.0f;
    float timeForBlink = 1.0f;
    float blinkFactor = 2.0f;
    hgeAnimation* gearsAnimation = nullptr;
    hgeVector gearsOffset{0, 0};
    std::string clickedEvent;
};

struct ItemCommonData {
    CoinCommonData coin;
    InteractiveItemCommonData panelItem;
    // The ids of the panel items that the episode's panel declares, in
    // order: those that its load skipped as used up too.
    std::vector<std::string> panelItemIds;
    InteractiveItemOnLocationCommonData onLocation;
    PieceCommonData piece;
    SearchItemCommonData searchItem;
    UsableItemCommonData usableItem;
};
