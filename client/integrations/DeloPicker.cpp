/*
 * Searches registration cards through an abstract search interface and lets the user pick one in a
 * modal grid. SelectRCDelo builds the form, Init fills the criteria and runs a first search before
 * the window is shown, and the find button repeats Search with what the edits hold. Search fills
 * CDS and then the grid from it, so a grid row number doubles as an index into CDS for selecting
 * and opening. The connection is not the form's own: it sits in a static, is made by the first
 * search that needs it, and outlives each picker until ResetDeloConnection.
 */
#include "client/integrations/DeloPicker.h"

#include "client/forms/FormDecl.h"
#include "client/integrations/DeloLink.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace ormel::client::integrations {

namespace {

struct TDeloConnection {
    // Null until a search has asked the factory for it, and set back to null when connecting
    // fails.
    std::unique_ptr<IDeloSearchApi> Head;
    bool Connected = false;
};

// Built on the first call and returned by reference, so Search and ResetDeloConnection work on the
// same object.
TDeloConnection& Connection()
{
    static TDeloConnection c;
    return c;
}

// Small non-zero values count as empty too: 366.5 is no date, 367.0 is one. Init, Search and
// DateText all use this test, so a value that shows as blank is also left out of the criteria.
bool IsEmptyDate(TDateTime ADate)
{
    return ADate.Value() < 367.0 || int(ADate.Value()) == 0;
}

QString DateText(TDateTime ADate)
{
    return IsEmptyDate(ADate) ? QString() : ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The text must match the whole pattern after trimming: " 05.03.2024 " is read, while "31.02.2024"
// or an empty edit gives a default TDateTime.
TDateTime DateOf(const QString& AText)
{
    const QDate d = QDate::fromString(AText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? TDateTime::FromQDate(d) : TDateTime();
}

// Ties the wait cursor to a scope. Qt stacks override cursors, so every set needs its restore, and
// the destructor supplies it on exceptions as well.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

std::function<std::unique_ptr<IDeloSearchApi>()>& DeloSearchApiFactory()
{
    // The default raises instead of returning null. Since the reference is to a mutable static,
    // assigning another function replaces it for all later connects.
    static std::function<std::unique_ptr<IDeloSearchApi>()> factory = []() -> std::unique_ptr<IDeloSearchApi> {
        throw EOrmelError(QStringLiteral("интерфейс поиска системы \"Дело\" на этом компьютере не найден"));
    };
    return factory;
}

void ResetDeloConnection()
{
    // Assigning a fresh value destroys the held interface object and clears Connected in one step.
    Connection() = TDeloConnection();
}

QString DeloWindowTitle()
{
    return QStringLiteral("Документы в системе \"ДЕЛО\"");
}

TSelectRCDeloFrm::TSelectRCDeloFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("SelectRCDeloFrm"));
    setWindowTitle(DeloWindowTitle());
    using namespace forms;
    using Self = TSelectRCDeloFrm;
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Panel(TLayout::Form,
                        {
                            Row(QStringLiteral("Номер"),
                                {Custom(ORMEL_MEMBER(NumEdit)).WithStretch(1), Label(QStringLiteral("Дата")),
                                    Custom(ORMEL_MEMBER(DateEdit)).WithStretch(1)}),
                            Field(ORMEL_MEMBER(ContentEdit), "", QStringLiteral("Содержание")),
                            Button(ORMEL_MEMBER(SubStrCB),
                                QStringLiteral("Поиск по подстроке (при наличии пробела в номере искомого документа данный "
                                               "признак обязательно должен быть установлен)")),
                        })
                        .Tight()
                        .WithStretch(1),
                    Button(ORMEL_MEMBER(FindBtn), QStringLiteral(" Найти")),
                })
                .Tight(),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(OpenRCBtn), QStringLiteral("Открыть РК")),
                    Stretch(),
                    Button(ORMEL_MEMBER(SelectBtn), QStringLiteral("Выбрать  ")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть")),
                })
                .Tight(),
        });
    // Creates the controls of the layout and fills the member pointers, which are null until then;
    // all the set-up below dereferences them.
    Build(*this, kLayout, this);
    DateEdit->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    Grid->setColumnCount(4);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Содержание")});
    Grid->horizontalHeaderItem(0)->setToolTip(QStringLiteral("Тип документа"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(2, 90);
    Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    OpenRCBtn->setEnabled(false);
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OpenRCBtn, &QPushButton::clicked, this, [this] { OpenRCBtnClick(); });
    // A double click bypasses the button, so it repeats the button's conditions; in the modes
    // without selection it does nothing.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (SelectBtn->isEnabled() && FAllowSelect)
            SelectBtnClick();
    });
    // The row is -1 when there is no current cell, so opening is possible only with a card under
    // the cursor.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int ARow) { OpenRCBtn->setEnabled(ARow >= 0); });
    resize(720, 480);
    Loaded();
}

// Must run before the form is shown. FAllowSelect has to be settled before Search, which uses it
// to decide whether the select button is enabled.
bool TSelectRCDeloFrm::Init(int AOpenMode, int AFrmColor, const QString& ANum, TDateTime ADat, const QString& AAnnotat)
{
    FSelectedRC.Selected = false;
    // The colour holds red in its lowest byte, then green, then blue: 0xC0DCF0 gives red 0xF0,
    // green 0xDC, blue 0xC0.
    const QColor color = QColor::fromRgb(AFrmColor & 0xFF, (AFrmColor >> 8) & 0xFF, (AFrmColor >> 16) & 0xFF);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    Grid->horizontalHeader()->setPalette(p);
    SelectBtn->setEnabled(false);
    SelectBtn->setVisible(false);
    // Modes 1 and 7 only show cards: the select button stays hidden and the close button keeps its
    // own caption. In every other mode closing means cancelling, hence the changed text.
    FAllowSelect = AOpenMode != 1 && AOpenMode != 7;
    if (FAllowSelect) {
        CloseBtn->setText(QStringLiteral("Отмена"));
        SelectBtn->setVisible(true);
    }
    NumEdit->setText(ANum);
    if (!IsEmptyDate(ADat))
        DateEdit->setText(DateText(ADat));
    ContentEdit->setText(AAnnotat);
    // Runs before the window is visible, so a connection warning comes up ahead of the picker.
    // With no number, date or content it returns without connecting.
    Search(ANum, AAnnotat, ADat);
    NumEdit->setFocus();
    NumEdit->selectAll();
    return true;
}

void TSelectRCDeloFrm::FindBtnClick()
{
    Search(NumEdit->text(), ContentEdit->text(), DateOf(DateEdit->text()));
}

// Works in two stages under one outer handler: connect if needed, then query and fill. Old results
// are dropped first, so a failed search cannot leave cards of the previous one to be chosen.
void TSelectRCDeloFrm::Search(const QString& ANum, const QString& AContents, TDateTime ADat)
{
    CDS.clear();
    Grid->setRowCount(0);
    if (ANum.trimmed().isEmpty() && AContents.trimmed().isEmpty() && IsEmptyDate(ADat))
        return;
    TDeloConnection& c = Connection();
    try {
        // Once Connected is set, later searches skip this block and reuse Head without asking for
        // the login again.
        if (!c.Connected) {
            try {
                QString id, password;
                GetDeloLogin(id, password);
                c.Head = DeloSearchApiFactory()();
                // Both the login and the password are needed for an explicit login; if either is
                // empty, the interface's parameterless Open is used.
                if (!id.isEmpty() && !password.isEmpty())
                    c.Head->OpenWithParams(id, password);
                else
                    c.Head->Open();
                // Opening can fail without raising, so the state is asked for separately. The
                // error text has to be read before Head is released.
                c.Connected = c.Head->Active();
                if (!c.Connected) {
                    const QString err = c.Head->ErrText();
                    ui::ShowWarningMsg(err.isEmpty() ? QStringLiteral("Не удалось подключиться к системе \"Дело\"!") : err);
                    c.Head.reset();
                    return;
                }
            } catch (const std::exception& e) {
                c.Head.reset();
                throw EOrmelError(QStringLiteral("Не удалось подключиться к системе.\r\n") + QString::fromUtf8(e.what()));
            }
        }
        // Set only after connecting, so the connection warning above appears with the normal
        // cursor. On an exception it is restored before the outer handler shows its message.
        TWaitCursor wait;
        std::unique_ptr<IDeloResultSet> rs = c.Head->GetResultSet();
        rs->SetSource(c.Head->GetCriterion(QStringLiteral("Table")));
        rs->SetParam(QStringLiteral("Result"), QStringLiteral("Doc"));
        if (!ANum.isEmpty()) {
            // With the box clear, "12 34" is sent as "12%34"; with it checked, as "%12%34%".
            QString num = QString(ANum).replace(QLatin1Char(' '), QLatin1Char('%'));
            if (SubStrCB->isChecked())
                num = QLatin1Char('%') + num + QLatin1Char('%');
            rs->SetParam(QStringLiteral("Rc.RegNum"), num);
        }
        // The criterion takes slashes, unlike the dotted form shown in the grid: 5 March 2024 goes
        // out as "05/03/2024".
        if (!IsEmptyDate(ADat))
            rs->SetParam(QStringLiteral("Rc.DocDate"), ADat.ToQDate().toString(QStringLiteral("dd/MM/yyyy")));
        if (!AContents.isEmpty())
            rs->SetParam(QStringLiteral("Rc.Contents"), AContents);
        rs->Fill();
        const int count = rs->ItemCnt();
        for (int i = 0; i < count; ++i) {
            // Cards are copied out before the result set is cleared, so the grid and the later
            // clicks depend on CDS alone.
            TDeloCard card = rs->Item(i);
            card.DocKind = QString::number(card.DocGroup.RCKIND);
            CDS.push_back(card);
        }
        rs->Clear();
        Grid->setRowCount(int(CDS.size()));
        // Row i must stay card i, because the click handlers look cards up by row; sorting the
        // grid by itself would break that.
        for (int i = 0; i < int(CDS.size()); ++i) {
            const TDeloCard& card = CDS[size_t(i)];
            // kinds 1 and 2 share the first image, 3 has the second
            auto* kind = new QTableWidgetItem(card.DocKind);
            kind->setIcon(QApplication::style()->standardIcon(
                card.DocGroup.RCKIND == 3 ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon));
            Grid->setItem(i, 0, kind);
            Grid->setItem(i, 1, new QTableWidgetItem(card.RegNum));
            Grid->setItem(i, 2, new QTableWidgetItem(DateText(card.DocDate)));
            Grid->setItem(i, 3, new QTableWidgetItem(card.Contents));
        }
        // The first card is made current, so selecting or opening works without a click in the
        // grid.
        if (!CDS.empty())
            Grid->setCurrentCell(0, 1);
        SelectBtn->setEnabled(FAllowSelect && !CDS.empty());
        OpenRCBtn->setEnabled(Grid->currentRow() >= 0);
    } catch (const std::exception& e) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка при работе с системой \"Дело\"!\r\n") + QString::fromUtf8(e.what()));
    }
    setWindowTitle(DeloWindowTitle() + QStringLiteral(" (найдено документов: ") + QString::number(CDS.size()) + QLatin1Char(')'));
}

// Fills the result before accept() ends the modal loop. Without a valid row it returns and the
// window stays open.
void TSelectRCDeloFrm::SelectBtnClick()
{
    const int row = Grid->currentRow();
    if (row < 0 || row >= int(CDS.size()))
        return;
    const TDeloCard& card = CDS[size_t(row)];
    FSelectedRC = {true, card.ISN, card.RegNum, card.DocDate, 0};
    accept();
}

void TSelectRCDeloFrm::OpenRCBtnClick()
{
    const int row = Grid->currentRow();
    if (row >= 0 && row < int(CDS.size()))
        OpenDeloRC(CDS[size_t(row)].ISN);
}

// On a cancel ASelectedRC is still overwritten, with Selected false, so callers must check that
// flag. If an exception is reported here instead, ASelectedRC keeps what it held.
void SelectRCDelo(
    int AOpenMode, int AFrmColor, const QString& ANum, TDateTime ADat, const QString& AAnnotat, TSelectedRCDelo& ASelectedRC)
{
    try {
        TSelectRCDeloFrm picker(qApp ? QApplication::activeWindow() : nullptr);
        picker.Init(AOpenMode, AFrmColor, ANum, ADat, AAnnotat);
        picker.ShowModal();
        ASelectedRC = picker.SelectedRC();
    } catch (const std::exception& e) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка!\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::integrations
