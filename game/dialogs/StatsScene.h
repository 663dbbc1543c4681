#pragma once

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"
#include "game/play/PlayerStats.h"

// The player's statistics over every run, on a big board over the title screen, opened from
// the records dialog: one row a total, its name on the left and its number on the right in the
// dialogs' black numbers, the kills by kind indented under their sum.
class StatsScene : public DialogLayer {
public:
    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    struct Row {
        std::string key;    // in the text tables ("stats.runs")
        std::string value;  // as shown
        bool indented;
    };
    // The rows for these totals, top to bottom.
    static std::vector<Row> rows(const PlayerStats::Totals& totals);
    // "h:mm:ss".
    static std::string formatTime(int seconds);

    // Where the rows go and how large, in design units from the board's edges; the fit test of
    // the boards places them the same way.
    static constexpr float ROW_TOP = 158;      // below the board's top edge
    static constexpr float ROW_STEP = 23;
    static constexpr float TEXT_SCALE = 0.32f;
    static constexpr float MIN_TEXT_SCALE = 0.22f;  // a long name shrinks down to this
    static constexpr float LEFT = 42;          // names start here
    static constexpr float INDENT = 24;
    static constexpr float RIGHT = 378;        // numbers end here
    static constexpr float GAP = 14;           // at least this between a name and its number

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    // The number label of a row, by its key; none when there is no such row.
    engine::Label* getValueLabel(const std::string& key) const;

protected:
    StatsScene() = default;

private:
    engine::RenderTexture* captureTexture = nullptr;
    std::vector<std::pair<std::string, engine::Label*>> values;
};
