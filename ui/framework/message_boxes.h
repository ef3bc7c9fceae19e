// The program's two modal boxes: the message box of the run's expected failures and
// the fault box for faults that leave an event handler, and the guard that catches
// those faults at the edge of each of our handlers.
#pragma once

#include "messages/fault_text.h"

#include <QString>

#include <exception>
#include <string_view>
#include <utility>

// Caption the application title, no icon, the text, one OK button that is both the
// default and the cancel button; centred on the screen.
void ShowMessageBox(const QString& text);

// Caption the application title, the stop icon, one OK button and the fault's
// message with its closing full stop.
void ShowFaultBox(std::string_view message);

// Runs one event handler; a fault that leaves it is shown in the fault box, so no
// exception unwinds through Qt's event dispatch.
template <typename Handler>
void GuardEventHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& fault) {
        ShowFaultBox(feedzone::FaultMessage(fault));
    }
}
