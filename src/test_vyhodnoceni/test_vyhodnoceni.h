#pragma once

#include <QDialog>
#include <QWidget>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPaintEvent;
class QPushButton;
class QShowEvent;
class QToolButton;

// A drawn figure without input of its own: the red answer markers and the
// one-pixel ruling lines of the answer grid.
class TShape : public QWidget {
    Q_OBJECT

public:
    enum class Figure { RedCircle, BlackLine };

    explicit TShape(Figure figure, QWidget* parent = nullptr);
    TShape(const TShape&) = delete;
    TShape& operator=(const TShape&) = delete;

    Figure figure() const { return figure_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Figure figure_;
};

// The results dialog: what the evaluation wrote into it, the answer grid and
// the review panel for one question at a time.
class TAboutBox1 : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox1(QWidget* parent = nullptr);
    TAboutBox1(const TAboutBox1&) = delete;
    TAboutBox1& operator=(const TAboutBox1&) = delete;

    // The grid buttons of question q (1..15): SpeedButton<q> and SpeedButton<q>b.
    QToolButton* RightAnswerButton(int q) const;
    QToolButton* WrongAnswerButton(int q) const;

    // Handlers, named after their control and event.
    void FormActivate(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void SpeedButton7Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);
    void SpeedButton9Click(QObject* Sender);
    void SpeedButton10Click(QObject* Sender);
    void SpeedButton11Click(QObject* Sender);
    void SpeedButton12Click(QObject* Sender);
    void SpeedButton13Click(QObject* Sender);
    void SpeedButton14Click(QObject* Sender);
    void SpeedButton15Click(QObject* Sender);
    void SpeedButton1bClick(QObject* Sender);
    void SpeedButton2bClick(QObject* Sender);
    void SpeedButton3bClick(QObject* Sender);
    void SpeedButton4bClick(QObject* Sender);
    void SpeedButton5bClick(QObject* Sender);
    void SpeedButton6bClick(QObject* Sender);
    void SpeedButton7bClick(QObject* Sender);
    void SpeedButton8bClick(QObject* Sender);
    void SpeedButton9bClick(QObject* Sender);
    void SpeedButton10bClick(QObject* Sender);
    void SpeedButton11bClick(QObject* Sender);
    void SpeedButton12bClick(QObject* Sender);
    void SpeedButton13bClick(QObject* Sender);
    void SpeedButton14bClick(QObject* Sender);
    void SpeedButton15bClick(QObject* Sender);

    QPushButton* OKButton = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    TShape* Shape7 = nullptr;
    TShape* Shape8 = nullptr;
    TShape* Shape9 = nullptr;
    TShape* Shape10 = nullptr;
    TShape* Shape11 = nullptr;
    TShape* Shape12 = nullptr;
    TShape* Shape13 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QToolButton* SpeedButton14 = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* SpeedButton1b = nullptr;
    QToolButton* SpeedButton2b = nullptr;
    QToolButton* SpeedButton3b = nullptr;
    QToolButton* SpeedButton4b = nullptr;
    QToolButton* SpeedButton5b = nullptr;
    QToolButton* SpeedButton6b = nullptr;
    QToolButton* SpeedButton7b = nullptr;
    QToolButton* SpeedButton8b = nullptr;
    QToolButton* SpeedButton9b = nullptr;
    QToolButton* SpeedButton10b = nullptr;
    QToolButton* SpeedButton11b = nullptr;
    QToolButton* SpeedButton12b = nullptr;
    QToolButton* SpeedButton13b = nullptr;
    QToolButton* SpeedButton14b = nullptr;
    QToolButton* SpeedButton15b = nullptr;

protected:
    // Each showing is an activation: the review panel starts from the prompt.
    void showEvent(QShowEvent* event) override;
    // No button is the cancel button, so Escape does not close the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();

    // The two review views of question q; the handlers share them.
    void ShowCorrectAnswerNote(int q);
    void ShowSolution(int q);
};

// The program-wide instance, set when start-up creates the dialog.
extern TAboutBox1* AboutBox1;
