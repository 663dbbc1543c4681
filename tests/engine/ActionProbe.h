#pragma once

// An interval action that writes down what the engine does to it, for the action tests.

#include <string>
#include <vector>

#include "engine/actions/IntervalAction.h"

class ProbeAction : public engine::IntervalAction {
public:
    // `log` gets "<name> start", "<name> end" (update with t == 1) and "<name> stop".
    static ProbeAction* create(float duration, std::vector<std::string>* log = nullptr,
                               std::string name = "probe") {
        auto* probe = new ProbeAction();
        probe->_log = log;
        probe->_name = std::move(name);
        if (!probe->initWithDuration(duration)) {
            probe->release();
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    ProbeAction* clone() const override { return create(_duration, _log, _name); }
    void startWithTarget(engine::Node* target) override {
        IntervalAction::startWithTarget(target);
        write("start");
    }
    void update(float t) override {
        updates.push_back(t);
        if (t == 1.0f) write("end");
    }
    void stop() override {
        write("stop");
        IntervalAction::stop();
    }

    std::vector<float> updates;

private:
    void write(const char* what) {
        if (_log) _log->push_back(_name + " " + what);
    }
    std::vector<std::string>* _log = nullptr;
    std::string _name;
};
