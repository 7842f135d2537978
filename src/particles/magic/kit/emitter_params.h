// What an emitter of an effect file describes: its picture and how its
// particles are born, move, grow, turn and fade.
#pragma once

#include "engine/hge.h"

#include <string>

struct EmitterParams {
    std::string image;              // name of an image of the same effect file; none: untextured
    float duration = 1.0f;          // seconds the source emits in one play
    float rate = 50.0f;             // particles born per second
    int maxParticles = 500;         // live particles at most
    float lifeMin = 1.0f, lifeMax = 1.0f;    // seconds
    float speedMin = 50.0f, speedMax = 50.0f;  // pixels per second
    float direction = 270.0f;       // degrees; 0 is right, 90 is down the screen
    float spread = 360.0f;          // degrees around the direction
    float gravityX = 0.0f, gravityY = 0.0f;  // pixels per second squared
    float sizeStart = 16.0f, sizeEnd = 16.0f;  // pixels
    float spinMin = 0.0f, spinMax = 0.0f;    // degrees per second
    DWORD colorStart = 0xFFFFFFFF, colorEnd = 0x00FFFFFF;
    float areaWidth = 0.0f, areaHeight = 0.0f;  // the source: a rectangle centred on the position
    bool additive = false;          // blend by adding the colour
};
