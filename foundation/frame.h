#pragma once

// A frame of the program: a widget commanded only through its Tag and its
// Update, which carries out the command in Tag (the code stays in Tag).

#include <QWidget>

class TFrame : public QWidget {
public:
    using QWidget::QWidget;
    int Tag = 0;
    virtual void Update() = 0;

    // Stores a command in the frame's Tag and has it carried out.
    void Send(int code)
    {
        Tag = code;
        Update();
    }
};
