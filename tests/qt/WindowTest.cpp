// The window as built: every named control, the start-up state, and an arrangement in which
// nothing is cut off or hidden under something else.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include "WindowFixture.h"
#include "handlers/Handlers.h"
#include "headless/HeadlessSurface.h"
#include "ui/Texts.h"

namespace valdane::qttest {
namespace {

using ui::Kind;

bool HasKindsWidget(Kind kind, QWidget* w)
{
    switch (kind) {
    case Kind::Text:
        return qobject_cast<QLineEdit*>(w) != nullptr;
    case Kind::ReadOnly:
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
    case Kind::List:
        return qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w);
    case Kind::Check:
        return qobject_cast<QCheckBox*>(w) != nullptr;
    case Kind::Switch:
    case Kind::Button:
        return qobject_cast<QPushButton*>(w) != nullptr;
    case Kind::Label:
    case Kind::Picture:
        return qobject_cast<QLabel*>(w) != nullptr;
    case Kind::TabStrip:
        return qobject_cast<QTabBar*>(w) != nullptr;
    case Kind::Page:
        return w != nullptr;
    }
    return false;
}

bool IsInput(Kind kind)
{
    return kind == Kind::Text || kind == Kind::ReadOnly || kind == Kind::List || kind == Kind::Check
        || kind == Kind::Switch || kind == Kind::Button;
}

QStringList Entries(QWidget* w)
{
    QStringList entries;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int k = 0; k < combo->count(); ++k)
            entries << combo->itemText(k);
    if (auto* list = qobject_cast<QListWidget*>(w))
        for (int k = 0; k < list->count(); ++k)
            entries << list->item(k)->text();
    return entries;
}

using EditorWindowTest = WindowTest;

TEST_F(EditorWindowTest, EveryControlElementIsOneWidgetNamedAfterIt)
{
    MakeEveryPage();
    for (const ui::ControlInfo& info : ui::kControls) {
        const int count = info.elements == 0 ? 1 : info.elements;
        for (int k = 0; k < count; ++k) {
            const int i = info.elements == 0 ? -1 : info.firstElement + k;
            SCOPED_TRACE(ui::ElementName(info.id, i));
            const QList<QWidget*> named = window->findChildren<QWidget*>(Name(info.id, i));
            ASSERT_EQ(named.size(), 1);
            EXPECT_EQ(named.front(), Ui().Widget(info.id, i));
            EXPECT_TRUE(HasKindsWidget(info.kind, named.front()));
            if (IsInput(info.kind)) {
                EXPECT_FALSE(named.front()->accessibleName().isEmpty());
            }
            if (info.kind == Kind::List) {
                QStringList expected;
                for (std::string_view entry : info.entries)
                    expected << QString::fromUtf8(
                        entry.data(), static_cast<qsizetype>(entry.size()));
                EXPECT_EQ(Entries(named.front()), expected);
            }
        }
    }
    // Per-character fields say whose they are; the weapon lists are single controls.
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 2)->accessibleName(), "Lucca Power");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 6)->accessibleName(), "Magus HP (left box)");
    EXPECT_EQ(Find<QComboBox>(Ctl::cboWeaponFrog)->accessibleName(), "Frog Weapon");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtSilver)->accessibleName(), "Silver Points");
    // Drop-downs offer their entries only; the acute accent shows as itself.
    EXPECT_FALSE(Find<QComboBox>(Ctl::cboDesert)->isEditable());
    EXPECT_EQ(Find<QComboBox>(Ctl::cboDesert)->itemText(1), QString::fromUtf8("Can\u00b4t Enter"));
}

TEST_F(EditorWindowTest, StartsInTheSameStateAsTheWindowlessEditor)
{
    const ui::HeadlessSurface headless;
    EXPECT_EQ(NamedValues(Ui()), NamedValues(headless));
    EXPECT_EQ(Ui().Text(Ctl::txtEpoch), std::string(ui::kEpochHelpText));
    for (Ctl strip : {Ctl::tbsOptions, Ctl::tbsMisc1, Ctl::tbsMisc2}) {
        EXPECT_EQ(Ui().SelectedTab(strip), 1);
        EXPECT_EQ(Ui().TabCount(strip), headless.TabCount(strip));
        const Ctl pages = ui::StripOf(strip).pages;
        for (int k = 0; k < Ui().TabCount(strip); ++k) {
            EXPECT_EQ(Ui().Left(pages, k), headless.Left(pages, k));
            EXPECT_EQ(Ui().Enabled(pages, k), headless.Enabled(pages, k));
        }
    }
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Ui().Left(Ctl::imgPortal, k), headless.Left(Ctl::imgPortal, k));
    EXPECT_EQ(window->windowTitle(), "Valdane Save State Editor v1.01");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->focusWidget(), Ui().Widget(Ctl::tbsOptions, -1));
}

TEST_F(EditorWindowTest, StartUpShowsPageZeroOfEachStripAndLetsNothingElseTakeTheFocus)
{
    MakeEveryPage();
    for (Ctl pages : {Ctl::picOptions, Ctl::picOptionsMisc1, Ctl::picOptionsMisc2}) {
        for (int k = 0; k < ui::Info(pages).elements; ++k) {
            QWidget* page = Ui().Widget(pages, k);
            EXPECT_EQ(page->isVisible(), k == 0) << ui::ElementName(pages, k);
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (k > 0) {
                    EXPECT_FALSE(
                        w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                        << w->objectName().toStdString();
                }
            }
        }
    }
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Ui().Widget(Ctl::imgPortal, k)->isVisibleTo(Ui().Widget(Ctl::picOptionsMisc2, 4)),
            k == 0);

    // A round of Tab presses from the character strip ends with the triple-techs box.
    QWidget* start = Ui().Widget(Ctl::tbsOptions, -1);
    QWidget* last = nullptr;
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    EXPECT_EQ(last, Ui().Widget(Ctl::chk3DTechs, -1));

    // The character page's fresh look: empty boxes and lists, its portrait, the switch off.
    EXPECT_TRUE(Find<QLineEdit>(Ctl::txtHPL, 0)->text().isEmpty());
    EXPECT_TRUE(Find<QComboBox>(Ctl::cboHelmet, 0)->currentText().isEmpty());
    EXPECT_FALSE(Find<QLabel>(Ctl::imgChar, 0)->pixmap().isNull());
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 0)->text(), "Disabled");
    EXPECT_FALSE(Find<QCheckBox>(Ctl::chkExp, 0)->isChecked());
    auto* epoch = Find<QPlainTextEdit>(Ctl::txtEpoch);
    EXPECT_TRUE(epoch->isReadOnly());
    EXPECT_EQ(epoch->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(epoch->document()->blockCount(), 10);  // nine lines, the last one ended too
    EXPECT_TRUE(Find<QLineEdit>(Ctl::txtMoney)->isReadOnly());
}

TEST_F(EditorWindowTest, ArrangementKeepsEveryCaptionWhole)
{
    MakeEveryPage();
    EXPECT_GE(window->Scale(), 1.0);
    // The arrangement keeps its size; the window's normal size shows it whole.
    const QSize area = window->PixelRect({0, 0, 8700, 6150}).size();
    EXPECT_EQ(window->findChild<QWidget*>("frmEditorClient")->size(), area);
    EXPECT_EQ(window->centralWidget()->sizeHint(), area);

    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->objectName() == "lblScroll")
            continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (QCheckBox* check : window->findChildren<QCheckBox*>())
        EXPECT_LE(check->sizeHint().width(), check->width()) << check->text().toStdString();
    for (QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
            << button->text().toStdString();
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width())
            << bar->objectName().toStdString();
    auto* portals = Find<QListWidget>(Ctl::lstPortal);
    ShowPageOf(Ctl::lstPortal, -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(portals->viewport()->rect().contains(portals->visualItemRect(portals->item(7))));
}

// The window comes up before the controls of the pages out of view are made: each page's are made
// the first time anything needs them, and then stand, show, stack and take the focus as if they
// had been there from the start.
TEST_F(EditorWindowTest, PagesOutOfViewAreMadeWhenFirstNeeded)
{
    EXPECT_NE(Ui().MadeWidget(Ctl::txtHPL, 0), nullptr);
    for (auto [c, i] : {
             std::pair(Ctl::txtHPL, 3), {Ctl::txtMoney,  -1},
               {Ctl::imgPortal, 0 }
    })
        EXPECT_EQ(Ui().MadeWidget(c, i), nullptr) << ui::ElementName(c, i);

    // A value put in before its page is made is what the page shows.
    Ui().SetText(Ctl::txtHPL, 5, "123");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 5)->text(), "123");
    EXPECT_FALSE(Find<QLineEdit>(Ctl::txtHPL, 5)->isVisible());

    // A tab click brings a page with its controls, in the focus chain in their order.
    Ui().SelectTab(Ctl::tbsOptions, 4);
    QWidget* name = Ui().MadeWidget(Ctl::cboNameFace, 3);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(Ui().MadeWidget(Ctl::imgChar, 3)->isVisible());
    auto nextStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (!(next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextStop(Ui().Widget(Ctl::tbsOptions, -1)), name);
    EXPECT_EQ(nextStop(name), Ui().Widget(Ctl::txtLevel, 3));
    EXPECT_EQ(nextStop(Ui().Widget(Ctl::cmdAR, 3)), Ui().Widget(Ctl::tbsMisc2, -1));

    // The portal pictures lie on each other with the first on top, the rest hidden.
    ShowPageOf(Ctl::imgPortal, 0);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Ui().MadeWidget(Ctl::imgPortal, k)->isVisible(), k == 0) << k;
    EXPECT_TRUE(Find<QListWidget>(Ctl::lstPortal)->isVisible());
}

// Tab goes through each page as its controls stand: the character pages in their own order, the
// "Techs" and "Battle HP" pages down one column and then the next, the others row by row.
TEST_F(EditorWindowTest, FocusFollowsEachPagesLayout)
{
    MakeEveryPage();
    std::vector<QWidget*> chain;
    QWidget* start = Ui().Widget(Ctl::tbsOptions, -1);
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
    for (Ctl pages : {Ctl::picOptions, Ctl::picOptionsMisc1, Ctl::picOptionsMisc2}) {
        for (int k = 0; k < ui::Info(pages).elements; ++k) {
            QWidget* page = Ui().Widget(pages, k);
            SCOPED_TRACE(page->objectName().toStdString());
            std::vector<QWidget*> onPage;
            for (QWidget* w : chain)
                if (page->isAncestorOf(w) && !w->objectName().isEmpty())
                    onPage.push_back(w);
            std::vector<QWidget*> expected;
            if (pages == Ctl::picOptions) {
                for (Ctl c : {Ctl::cboNameFace, Ctl::txtLevel, Ctl::txtHPL, Ctl::txtHPR,
                         Ctl::txtMPL, Ctl::txtMPR, Ctl::txtPower, Ctl::txtStamina, Ctl::txtSpeed,
                         Ctl::txtMagic, Ctl::txtHit, Ctl::txtEvade, Ctl::txtMDef, Ctl::cboHelmet,
                         Ctl::cboArmor, ui::kWeaponLists[static_cast<std::size_t>(k)], Ctl::cboAcc,
                         Ctl::txtTPN, Ctl::chkExp, Ctl::cmdAR})
                    expected.push_back(Ui().Widget(c, ui::IsArray(c) ? k : -1));
            } else {
                const bool byColumns = pages == Ctl::picOptionsMisc1 && (k == 0 || k == 2);
                expected = onPage;
                std::sort(expected.begin(), expected.end(), [&](QWidget* a, QWidget* b) {
                    // The caption stands in a strip of the page: where it is on the page counts.
                    const QPoint p = a->mapTo(page, QPoint()), q = b->mapTo(page, QPoint());
                    return byColumns ? std::pair(p.x(), p.y()) < std::pair(q.x(), q.y())
                                     : std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
                });
            }
            auto names = [](const std::vector<QWidget*>& widgets) {
                std::vector<std::string> out;
                for (QWidget* w : widgets)
                    out.push_back(w->objectName().toStdString());
                return out;
            };
            EXPECT_EQ(names(onPage), names(expected));
        }
    }
}

TEST_F(EditorWindowTest, ControlsStayInsideTheirPagesWithoutCoveringEachOther)
{
    MakeEveryPage();
    for (Ctl pages : {Ctl::picOptions, Ctl::picOptionsMisc1, Ctl::picOptionsMisc2}) {
        for (int k = 0; k < ui::Info(pages).elements; ++k) {
            QWidget* page = Ui().Widget(pages, k);
            std::vector<QWidget*> children;
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->objectName() != "Picture1")  // the caption strip runs past the edge
                    children.push_back(child);
            for (std::size_t a = 0; a < children.size(); ++a) {
                const QRect r = children[a]->geometry();
                EXPECT_TRUE(page->rect().contains(r)) << children[a]->objectName().toStdString();
                for (std::size_t b = a + 1; b < children.size(); ++b) {
                    // Only the portal pictures lie on each other.
                    if (children[a]->objectName().startsWith("imgPortal")
                        && children[b]->objectName().startsWith("imgPortal"))
                        continue;
                    EXPECT_FALSE(r.intersects(children[b]->geometry()))
                        << children[a]->objectName().toStdString() << " / "
                        << children[b]->objectName().toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace valdane::qttest
