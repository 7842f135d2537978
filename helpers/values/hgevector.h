// The 2D vector of positions, velocities, offsets and scales.
#pragma once

float FastInvSqrt(float x);

struct hgeVector {
    float x, y;

    hgeVector(float _x, float _y) : x(_x), y(_y) {}
    hgeVector() : x(0), y(0) {}

    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
    hgeVector& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    hgeVector& operator+=(const hgeVector& v) {
        x += v.x;
        y += v.y;
        return *this;
    }

    float DotProduct(const hgeVector& v) const { return x * v.x + y * v.y; }
    float Magnitude() const;
    hgeVector& MakeUnit();
    // Without another vector: the direction of this one (atan2). With one:
    // the angle between the two, in [0, pi].
    float Angle(const hgeVector* v = nullptr) const;
    hgeVector& Rotate(float a);
};
