#include "core/Texts.h"
#include "window/controls/CheckBox.h"
#include "window/controls/CommandButton.h"
#include "window/controls/DriveList.h"
#include "window/controls/FolderList.h"
#include "window/controls/Frame.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/MultiLineTextBox.h"
#include "window/controls/OptionButton.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"
#include "window/controls/TextBox.h"
#include "window/controls/Timer.h"
#include "window/controls/Twips.h"
#include "window/form/Artwork.h"
#include "window/form/Form1.h"
#include "window/form/ScreenFit.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace brimline {

namespace {

constexpr int slotLeft[slotCount] = {240, 2040, 3840};
constexpr int slotWidth = 1695;

QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Gives a control its name, place and caption; a screen reader reads the caption.
template <typename Control>
Control* place(Control* control, const QString& name, const QRect& geometry,
               std::string_view caption = {}) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    if constexpr (requires { control->setText(QString()); }) {
        control->setText(toQString(caption));
        control->setAccessibleName(toQString(caption));
    } else {
        (void)caption;
    }
    return control;
}

// A caption without a border may run on into the free space beside its box rather than be
// cut off: Linux fonts are a little wider than the ones the layout was measured with.
void fitCaption(QWidget* control) {
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void setBackground(QWidget* control, QColor colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace

void Form1::setUpWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(texts::windowCaption));
    setWindowIcon(Artwork::windowIcon());
    // The layout's boxes are measured for a Japanese UI font at 9 points; a Latin default font
    // with a fallback for the Japanese glyphs is wider and taller, and would clip captions.
    QFont uiFont = font();
    uiFont.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                        QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic"),
                        uiFont.family()});
    uiFont.setPointSize(9);
    setFont(uiFont);
    // Fixed single border: a system menu and a minimize box, nothing to resize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const Twips twips(*this);
    const QRect client = twips.rect(4785, 2790, 5730, 6810);
    setFixedSize(client.size());
    placeOnScreen(client);
}

// The client area, not the frame, stands at the layout's place, as long as the window fits on
// the screen there; a large scale on a small screen would put the bottom of the window, with
// the gauge and the verdict, out of sight, so there it moves in just far enough.
void Form1::placeOnScreen(const QRect& client) {
    const QScreen* screen = QGuiApplication::screenAt(client.topLeft());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    setGeometry(screen != nullptr ? fitWithin(client, screen->availableGeometry()) : client);
}

void Form1::createControls() {
    createTopStrip();
    for (int slot = 0; slot < slotCount; ++slot) {
        createSlotColumn(slot);
    }
    createGauge();
    createTargetArea();
    m_timer1 = new Timer(2000, this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setEnabled(true);
}

void Form1::createTopStrip() {
    const Twips twips(*this);
    m_check2 = place(new CheckBox(this), QStringLiteral("Check2"), twips.rect(240, 40, 1095, 255),
                     texts::pauseCaption);
    m_image1 = place(new Image(this), QStringLiteral("Image1"), twips.rect(1560, 15, 270, 225));
    m_image1->setPixmap(Artwork::dragHandle());
    m_image1->resize(m_image1->pixmap().size()); // shown at its own size
    m_image1->setToolTip(toQString(texts::dragOutToolTip));
    m_image1->setAccessibleDescription(toQString(texts::dragOutToolTip));
    m_label4 = place(new Label(this), QStringLiteral("Label4"), twips.rect(1920, 75, 1815, 255));
    m_label4->setCaption(toQString(texts::dropHint));
    m_label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitCaption(m_label4);
    m_check3 = place(new CheckBox(this), QStringLiteral("Check3"), twips.rect(3960, 40, 1455, 255),
                     texts::topmostCaption);
    m_check4 = place(new CheckBox(this), QStringLiteral("Check4"), twips.rect(2880, 480, 2655, 255),
                     texts::kilobyteModeCaption);
    auto* line = place(new QFrame(this), QStringLiteral("Line1"),
                       QRect(twips.x(240), twips.y(840), twips.x(5520 - 240), 1));
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
}

void Form1::createSlotColumn(int slot) {
    const Twips twips(*this);
    const int left = slotLeft[slot];
    m_check1[slot] = place(new CheckBox(this), indexed("Check1", slot),
                           twips.rect(left, 960, 1095, 255), texts::monitorCaption);
    m_label3[slot] =
        place(new Label(this), indexed("Label3", slot), twips.rect(left, 1320, slotWidth, 255));
    m_label3[slot]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackground(m_label3[slot], QColor(0xFF, 0xFF, 0xC0));
    // One line of a Japanese font is taller than these boxes: centred, no glyph is cut.
    m_label3[slot]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label3[slot]->showAsPath(toQString(texts::dropHint));
    m_label1[slot] =
        place(new Label(this), indexed("Label1", slot), twips.rect(left, 1635, slotWidth, 255));
    m_label1[slot]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label1[slot]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_drive1[slot] = place(new DriveList(m_drives, this), indexed("Drive1", slot),
                           twips.rect(left, 1920, slotWidth, 300));
    m_dir1[slot] =
        place(new FolderList(this), indexed("Dir1", slot), twips.rect(left, 2280, slotWidth, 2190));
    m_check1[slot]->setValue(slot == 0 ? CheckState::On : CheckState::Off);
}

void Form1::createGauge() {
    const Twips twips(*this);
    m_picture1 =
        place(new PictureBox(this), QStringLiteral("Picture1"), twips.rect(240, 4560, 5295, 255));
    m_picture1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // In the focus order, and a click focuses them too: leaving the size box for the gauge
    // commits the size as leaving it by Tab does.
    m_picture1->setFocusPolicy(Qt::StrongFocus);
    // Created after the bar, the scale strip lies in front of its bottom edge.
    m_picture2 =
        place(new PictureBox(this), QStringLiteral("Picture2"), twips.rect(240, 4800, 5295, 135));
    m_picture2->setUserScale(5235, 135);
    m_picture2->setFocusPolicy(Qt::StrongFocus);
    // A face whose digits, printed from the top of the strip, fit whole in its 9 pixels at
    // 96 dpi: the Japanese UI font stands its digits low in a tall line.
    QFont scaleFont = m_picture2->font();
    scaleFont.setFamilies({QStringLiteral("FreeSans")});
    m_picture2->setFont(scaleFont);
}

void Form1::createTargetArea() {
    const Twips twips(*this);
    m_frame1 = place(new Frame(this), QStringLiteral("Frame1"), twips.rect(240, 5040, 2415, 1575));
    m_frame1->setTitle(toQString(texts::frameCaption));
    createOption(m_frame1, TargetChoice::Cd650, twips.rect(120, 240, 1575, 255),
                 texts::cd650Caption)
        ->setChecked(true);
    m_text1 = place(new TextBox(m_frame1), QStringLiteral("Text1"),
                    twips.rect(240, 1200, 1215, 270), texts::customSizeInitialText);
    m_command1 = place(new CommandButton(m_frame1), QStringLiteral("Command1"),
                       twips.rect(1560, 1200, 615, 280), texts::applyCaption);
    // On the window itself, in front of the frame: a container of their own.
    createOption(this, TargetChoice::Cd700, twips.rect(360, 5520, 1575, 255), texts::cd700Caption);
    createOption(this, TargetChoice::NoLimit, twips.rect(360, 5760, 2175, 255),
                 texts::noLimitCaption);
    createOption(this, TargetChoice::Custom, twips.rect(360, 6000, 2175, 255),
                 texts::customCaption);
    m_label2 = place(new Label(this), QStringLiteral("Label2"), twips.rect(2760, 5160, 2775, 495));
    m_label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label2->setWordWrap(true);
    // Two lines of a Japanese font are a little taller than the box; centred, the blank room
    // above and below the glyphs is what is cut, and both lines of a long verdict show.
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text2 = place(new MultiLineTextBox(this), QStringLiteral("Text2"),
                    twips.rect(2760, 5880, 2775, 735));
    m_text2->setEnabled(false);
    // The about lines are Latin text; the system's Latin font keeps its three lines in view.
    QFont aboutFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    aboutFont.setPointSize(9);
    m_text2->setFont(aboutFont);
    for (const TargetChoice choice :
         {TargetChoice::Cd700, TargetChoice::NoLimit, TargetChoice::Custom}) {
        fitCaption(option(choice));
    }
}

// The option button of a choice, named after its index ("Option1(2)").
OptionButton* Form1::createOption(QWidget* parent, TargetChoice choice, const QRect& geometry,
                                  std::string_view caption) {
    const auto index = choiceIndex(choice);
    m_option1[index] = place(new OptionButton(parent), indexed("Option1", static_cast<int>(index)),
                             geometry, caption);
    return m_option1[index];
}

void Form1::setTabOrder() {
    // The layout's focus order; labels and the frame take no focus, the disabled about box
    // none while it is disabled.
    const std::array<QWidget*, 21> order{m_drive1[0],
                                         m_dir1[0],
                                         option(TargetChoice::Cd650),
                                         option(TargetChoice::Cd700),
                                         option(TargetChoice::NoLimit),
                                         m_check1[0],
                                         m_dir1[1],
                                         m_drive1[1],
                                         m_check1[1],
                                         m_dir1[2],
                                         m_drive1[2],
                                         m_check1[2],
                                         m_text2,
                                         option(TargetChoice::Custom),
                                         m_text1,
                                         m_command1,
                                         m_check2,
                                         m_picture1,
                                         m_picture2,
                                         m_check3,
                                         m_check4};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

} // namespace brimline
