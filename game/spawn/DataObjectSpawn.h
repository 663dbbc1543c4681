#pragma once

// One entry of the spawn director's queue: what to spawn, how long after the previous spawn,
// and on which side (-1: chosen at random when it is spawned).
struct DataObjectSpawn {
    int type = 0;
    float delay = 0;
    int side = -1;

    DataObjectSpawn(int code, float wait) : type(code), delay(wait), side(-1) {}
    DataObjectSpawn(int code, float wait, int sideNumber) : type(code), delay(wait), side(sideNumber) {}
};
