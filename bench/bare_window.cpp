// The yardsticks for the editor's start-up and idle figures: a plain Qt main window of the
// editor's size, shown and left running. With --menu it also has a File menu, which brings in what
// any window with text pays (the font system). With --timer a 50 ms timer runs and does nothing:
// the floor of any program woken 20 times a second. With --caption a line of text runs through a
// black strip the way the editor's caption does (25 twips every 50 ms), in the cheapest way to
// move a widget: an opaque widget that paints a picture made once, moved by a timer. That is the
// floor of "a widget moved by a timer", next to which scripts/measure-startup.sh puts the editor's
// idle CPU with its Money page in view. Like the editor, the caption sends its pixels through the
// X socket rather than shared memory, which would make each step wait for the server to finish
// reading the last one.
// Usage: valdane-bare-window [WIDTHxHEIGHT] [--menu] [--timer | --caption]
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {

class Picture : public QWidget
{
public:
    explicit Picture(const QPixmap& picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(true);
        resize(picture.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).drawPixmap(event->rect(), m_picture, event->rect());
    }

private:
    QPixmap m_picture;
};

void AddCaption(QMainWindow& window, double scale)
{
    auto pixels = [scale](int twips) { return qRound(twips * scale / 15); };
    auto* strip = new QWidget(window.centralWidget());
    strip->setGeometry(pixels(4920), pixels(3360 + 2280), pixels(5175), pixels(255));
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::black);
    strip->setPalette(palette);

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    const QString text = QStringLiteral("~ A line of text running through its strip ~");
    QPixmap picture(QFontMetrics(font).horizontalAdvance(text), strip->height());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 0));
    painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    auto* caption = new Picture(picture, strip);

    auto* timer = new QTimer(&window);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, caption, [caption, pixels, left = 0]() mutable {
        if (left <= -3900)
            left = 5200;
        left -= 25;
        caption->move(pixels(left), 0);
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 580;
    int height = 450;
    bool menu = false;
    bool timerOnly = false;
    bool caption = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--menu") == 0) {
            menu = true;
        } else if (std::strcmp(argv[k], "--timer") == 0) {
            timerOnly = true;
        } else if (std::strcmp(argv[k], "--caption") == 0) {
            caption = true;
        } else if (std::sscanf(argv[k], "%dx%d", &width, &height) != 2) {
            std::fprintf(
                stderr, "usage: %s [WIDTHxHEIGHT] [--menu] [--timer | --caption]\n", argv[0]);
            return 2;
        }
    }
    if (caption)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    if (menu)
        window.menuBar()->addMenu(QStringLiteral("&File"));
    if (caption) {
        window.setCentralWidget(new QWidget(&window));
        // The editor's client area is 8700 twips wide at its scale.
        AddCaption(window, width * 15.0 / 8700);
    }
    if (timerOnly) {
        auto* timer = new QTimer(&window);
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, &window, [] {});
        timer->start();
    }
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
