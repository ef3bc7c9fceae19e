// The application the plots draw in: Qt Charts needs a widget application, and
// text needs one too. It runs on the offscreen platform unless the environment
// names another, and keeps Qt's own notes off standard error while it lives.
#pragma once

#include <QApplication>

#include <array>
#include <memory>

namespace feedzone::cli {

class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();

    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    QtMessageHandler m_previousHandler;
    int m_argc = 1;
    std::array<char, 13> m_name{"feedzone-cli"};
    std::array<char*, 2> m_argv{m_name.data(), nullptr};
    std::unique_ptr<QApplication> m_application;
};

} // namespace feedzone::cli
