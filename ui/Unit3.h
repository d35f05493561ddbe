#pragma once

#include <QWidget>

class BitButton;
class GroupBox;
class Memo;
class Panel;

// The results window: the mark and the statistics, and the way out of the program.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    void FormActivate();
    void BitBtn1Click();

    GroupBox *GroupBox1 = nullptr;
    Panel *Panel1 = nullptr;
    GroupBox *GroupBox2 = nullptr;
    Memo *Memo2 = nullptr;
    BitButton *BitBtn1 = nullptr;
};

extern TForm3 *Form3;
