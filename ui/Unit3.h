#pragma once

#include <QWidget>
#include <span>

struct ControlRow;
class BitButton;
class GroupBox;
class Memo;
class Panel;

// The results window: the mark and the statistics, and the way out of the program.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    // The window's control table, row by row as the controls were built.
    static std::span<const ControlRow> controlRows();

    void FormActivate();
    void BitBtn1Click();

    GroupBox *GroupBox1 = nullptr;
    Panel *Panel1 = nullptr;
    GroupBox *GroupBox2 = nullptr;
    Memo *Memo2 = nullptr;
    BitButton *BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false; // centred when first shown; afterwards it stays where it was
};

extern TForm3 *Form3;
