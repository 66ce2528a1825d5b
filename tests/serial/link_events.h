#pragma once
// What a link tells its observer, in order: each step message and each read, as texts.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "serial/meter_link.h"

namespace serial_test {

using Events = std::vector<std::string>;

class Watch final : public serial::LinkObserver {
public:
    void StepMessage(const QString& message) override {
        events.push_back("step " + message.toStdString());
    }
    void Received(const QByteArray& bytes) override {
        events.push_back("read " + bytes.toStdString());
    }

    Events events;
};

}  // namespace serial_test
