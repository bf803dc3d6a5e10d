#pragma once

// The pages of the main window that their own work fills in: the start
// page, the open page, the account page and the feedback page. Until then
// each is an empty frame that takes its commands and does nothing.

#include "frame.h"

class THome : public TFrame {
public:
    using TFrame::TFrame;
    void Update() override {}
};

class TApri : public TFrame {
public:
    using TFrame::TFrame;
    void Update() override {}
};

class TAccount : public TFrame {
public:
    using TFrame::TFrame;
    void Update() override {}
};

class TFeedback : public TFrame {
public:
    using TFrame::TFrame;
    void Update() override {}
};
