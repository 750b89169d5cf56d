// A load shown on the real widgets: every page filled from the file, and the notices of changed
// records.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "WindowFixture.h"
#include "headless/HeadlessSurface.h"
#include "ui/Texts.h"

namespace valdane::qttest {
namespace {

using LoadTest = WindowTest;

// What the widget itself displays for a control element.
QString Shown(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() ? list->currentItem()->text() : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isCheckable() ? QString::number(button->isChecked()) : button->text();
    return {};
}

// The same, worked out from the window-less editor's values: the entry text of a list index.
QString Expected(const ui::Surface& surface, Ctl c, int i)
{
    const ui::ControlInfo& info = ui::Info(c);
    if (info.kind == ui::Kind::List) {
        const int index = surface.ListIndex(c, i);
        return index < 0
            ? QString()
            : QString::fromUtf8(info.entries[static_cast<std::size_t>(index)].data(),
                static_cast<qsizetype>(info.entries[static_cast<std::size_t>(index)].size()));
    }
    return QString::fromStdString(ui::ToText(ui::ValueOf(surface, c, i)));
}

TEST_F(LoadTest, FillsEveryPageFromTheFile)
{
    const std::string path = StateFile("full.zs1", 5);
    window->OpenFile(QString::fromStdString(path));
    EXPECT_TRUE(dialogs.shown.empty());

    ui::HeadlessSurface headless;
    workflow::Process process;
    ASSERT_EQ(workflow::LoadStateFile(headless, process, path), workflow::LoadResult::Loaded);
    int filled = 0;
    for (const ui::ControlInfo& info : ui::kControls) {
        if (!info.saved || info.kind == ui::Kind::Label)
            continue;
        const int count = info.elements == 0 ? 1 : info.elements;
        for (int k = 0; k < count; ++k) {
            const int i = info.elements == 0 ? -1 : info.firstElement + k;
            SCOPED_TRACE(ui::ElementName(info.id, i));
            EXPECT_EQ(Shown(Ui().Widget(info.id, i)), Expected(headless, info.id, i));
            filled += Expected(headless, info.id, i).isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(filled, 150);  // the file sets nearly everything: this is not empty against empty
    const fixture::StateImage image = ReadState(path);
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPR, 4)->text().toStdString(),
        std::to_string(image.WordAt(0x3353 + 0x05)));
    EXPECT_EQ(
        Find<QLineEdit>(Ctl::txtEHP7)->text().toStdString(), std::to_string(image.WordAt(0x6EC3)));
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdEpoch)->text(), "ON");
}

TEST_F(LoadTest, ChangedRecordsShowTheirNoticesInSlotOrderAndAChangedLastRecordStopsTheLoad)
{
    const std::string intact = StateFile("intact.zs1", 5);
    const std::string changed = StateFile("changed.zs1", [](fixture::StateImage& image) {
        image.Byte(fixture::RecordBase(2), 0).Byte(fixture::RecordBase(6), 1).Word(0x6A43, 4321);
    });
    window->OpenFile(QString::fromStdString(intact));
    const QString battleHp = Find<QLineEdit>(Ctl::txtCHP1)->text();
    window->OpenFile(QString::fromStdString(changed));

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].message.text, ui::kIdentityNotices[2]);
    EXPECT_EQ(dialogs.shown[1].message.text, ui::kIdentityNotices[6]);
    EXPECT_EQ(Find<QComboBox>(Ctl::cboNameFace, 2)->currentText(), "Chrono");
    EXPECT_EQ(Find<QComboBox>(Ctl::cboNameFace, 6)->currentText(), "Marle");
    // The battle values come after the last record: they keep what the first file showed.
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtCHP1)->text(), battleHp);
    EXPECT_EQ(window->Process().NameFaceChanged,
        (std::array<bool, 7>{false, false, true, false, false, false, true}));
}

}  // namespace
}  // namespace valdane::qttest
