#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

class QCloseEvent;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TImage;

// The main window: its controls carry the test state (idle, running,
// evaluated); the handlers change them one after another.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The controls of one question position (1..15).
    struct QuestionPosition {
        int pageIndex;
        QWidget* page;
        QGroupBox* group;
        QLabel* label;
        std::array<QRadioButton*, 3> answers;  // a, b, c
    };
    QuestionPosition Position(int position) const;
    // RadioButton1 .. RadioButton45.
    QRadioButton* RadioButtonNumber(int number) const;

    // Running exactly while "Vyhodnotit" is enabled.
    bool TestRunning() const;

    // Handlers, named after their control and event.
    void FormCreate(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    // The session manager's question at log-off or shutdown: the close
    // query, whose Yes then also lets the closing that follows through.
    void SessionEndQuery(QObject* Sender, bool& CanClose);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Edit1Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);

    // Line `index` of the question source; throws kvizomat::ListIndexError
    // for a line it does not have.
    QString QuestionSourceLine(int index) const;

    // Copies the question source into the fifteen positions; throws
    // kvizomat::ListIndexError at the first line the source lacks.
    void FillQuestionPositions();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet6 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QGroupBox* GroupBox8 = nullptr;
    QGroupBox* GroupBox9 = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    QGroupBox* GroupBox12 = nullptr;
    QGroupBox* GroupBox13 = nullptr;
    QGroupBox* GroupBox14 = nullptr;
    QGroupBox* GroupBox15 = nullptr;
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
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Label32 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QRadioButton* RadioButton13 = nullptr;
    QRadioButton* RadioButton14 = nullptr;
    QRadioButton* RadioButton15 = nullptr;
    QRadioButton* RadioButton16 = nullptr;
    QRadioButton* RadioButton17 = nullptr;
    QRadioButton* RadioButton18 = nullptr;
    QRadioButton* RadioButton19 = nullptr;
    QRadioButton* RadioButton20 = nullptr;
    QRadioButton* RadioButton21 = nullptr;
    QRadioButton* RadioButton22 = nullptr;
    QRadioButton* RadioButton23 = nullptr;
    QRadioButton* RadioButton24 = nullptr;
    QRadioButton* RadioButton25 = nullptr;
    QRadioButton* RadioButton26 = nullptr;
    QRadioButton* RadioButton27 = nullptr;
    QRadioButton* RadioButton28 = nullptr;
    QRadioButton* RadioButton29 = nullptr;
    QRadioButton* RadioButton30 = nullptr;
    QRadioButton* RadioButton31 = nullptr;
    QRadioButton* RadioButton32 = nullptr;
    QRadioButton* RadioButton33 = nullptr;
    QRadioButton* RadioButton34 = nullptr;
    QRadioButton* RadioButton35 = nullptr;
    QRadioButton* RadioButton36 = nullptr;
    QRadioButton* RadioButton37 = nullptr;
    QRadioButton* RadioButton38 = nullptr;
    QRadioButton* RadioButton39 = nullptr;
    QRadioButton* RadioButton40 = nullptr;
    QRadioButton* RadioButton41 = nullptr;
    QRadioButton* RadioButton42 = nullptr;
    QRadioButton* RadioButton43 = nullptr;
    QRadioButton* RadioButton44 = nullptr;
    QRadioButton* RadioButton45 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    TImage* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The designed outer size, title bar and borders included: the width and
    // the least height, and the greatest height the user may drag it to.
    static constexpr int DesignedWidth = 490;
    static constexpr int DesignedHeight = 570;
    static constexpr int DesignedMaximumHeight = 600;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds every control at its designed place (test_layout.cpp).
    void CreateControls();
    // Wires the controls' events to the handlers (test.cpp).
    void ConnectHandlers();
    // Takes the window manager's frame off the size limits and the size,
    // keeping the outer size, once the frame is known or whenever it changes.
    void FitToFrame();
};

// The program-wide instance, set when start-up creates the window.
extern TForm1* Form1;

// Clock ticks since the last reset (window creation or a test start).
extern std::int32_t ElapsedSeconds;
