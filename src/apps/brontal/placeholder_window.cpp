// The stand-in main window.
#include "placeholder_window.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace brontal {

// The window itself: its close request goes to the program's exit.
class PlaceholderWindow::Form : public QWidget {
public:
    explicit Form(mainwindow::BrontalProgram& program)
        : program(program)
    {
    }

protected:
    // Closing the window does not close it directly: the exit sequence gets the close event and
    // decides whether to accept or ignore it.
    void closeEvent(QCloseEvent* event) override { program.Exit().HandleCloseRequest(*event); }

private:
    mainwindow::BrontalProgram& program;
};

PlaceholderWindow::PlaceholderWindow(mainwindow::BrontalProgram& program)
    : program(program)
{
}

PlaceholderWindow::~PlaceholderWindow() = default;

// The form and its label are built on the first call only, so the methods below do nothing until
// this has run. The result is one side of the frame in twips: for example, a frame 650 pixels wide
// around a 640-pixel form gives 5 pixels, which at 15 twips per pixel is 75.
int32_t PlaceholderWindow::MeasureFrameWidth()
{
    if (!form) {
        form = std::make_unique<Form>(program);
        form->setWindowTitle(QStringLiteral("Brontal"));
        form->resize(640, 420);
        auto* layout = new QVBoxLayout(form.get());
        // The label is a child of the form, so the form deletes it.
        facts = new QLabel(form.get());
        facts->setTextFormat(Qt::PlainText);
        facts->setAlignment(Qt::AlignCenter);
        facts->setWordWrap(true);
        layout->addWidget(facts);
    }
    const double tpp = program.State().measurer.TwipsPerPixel();
    return int32_t((form->frameGeometry().width() - form->width()) / 2 * tpp);
}

// An empty user name is replaced by the login name. The comment is passed through as it is.
core::UserFields PlaceholderWindow::UserFields()
{
    const core::Settings& settings = program.State().settings;
    return { settings.userName.isEmpty() ? program.State().core.loginName : settings.userName,
        settings.userComment };
}

// Nothing is shown here. The call only makes sure the shared tables hold a peer id, drawing from
// the system's random source if one is needed.
void PlaceholderWindow::ShowAboutInfo()
{
    core::SharedTables& tables = program.State().tables;
    core::SystemRandomSource random;
    core::EnsurePeerId(tables, random);
}

void PlaceholderWindow::SetMainWindowEnabled(bool enabled)
{
    if (form)
        form->setEnabled(enabled);
}

// The text is the version, then a blank line, then each non-blank trimmed cell of the hardware
// table's first row, then a blank line and the notice.
void PlaceholderWindow::ShowMainWindow()
{
    if (!form)
        return;
    const mainwindow::BrontalState& state = program.State();
    const core::TextTable& row = state.tables.hardwareTable;
    QStringList lines { QStringLiteral("Brontal ") + state.core.versionText, QString() };
    for (int field = 0; field < row.Columns(); ++field) {
        const QString text = row.CellOr(field, 0).trimmed();
        if (!text.isEmpty())
            lines << text;
    }
    lines << QString() << QStringLiteral("The benchmark window is not finished yet.");
    facts->setText(lines.join(QLatin1Char('\n')));
    form->show();
}

void PlaceholderWindow::RepaintMainWindow()
{
    if (form)
        form->repaint();
}

void PlaceholderWindow::ShowExitDialog()
{
    if (!form)
        return;
    // Not modal in a nested loop: the close request that asked returns first.
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Brontal"),
        QStringLiteral("Exit Brontal?"), QMessageBox::Yes | QMessageBox::Cancel, form.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Cancel);
    // The form is the connection's context, so the answer is dropped if the form is gone. On Yes,
    // the exit runs from a zero timer, after the finished signal's handlers have returned.
    QObject::connect(box, &QMessageBox::finished, form.get(), [this](int answer) {
        if (answer == QMessageBox::Yes)
            QTimer::singleShot(0, form.get(), [this] { program.Exit().ExitButton(); });
    });
    box->open();
}

void PlaceholderWindow::HideWindows()
{
    if (form)
        form->hide();
}

// The label pointer is cleared first because resetting the form deletes the label with it.
void PlaceholderWindow::DestroyWindows()
{
    facts = nullptr;
    form.reset();
}

} // namespace brontal
