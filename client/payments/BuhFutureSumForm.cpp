/*
 * A window lists the future-period entries already booked and lets the user start the server's
 * booking run for a date and an optional code. Init fills the code list and loads the journal into
 * a temporary dataset. StartBtnClick checks the date, sends the choices in one call, shows the
 * text that comes back and reloads the journal, so the grid reflects the run. The dataset belongs
 * to the form, while the grid view just displays it and is bound anew at each load.
 */
#include "client/payments/BuhFutureSumForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TBuhFutureSumFrm, &TBuhFutureSumFrm::Init);

namespace {

using namespace forms;

// Used to read the typed date, and it matches the placeholder shown in the empty field. The two
// have to be changed together.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The current future-period entries (main kinds 1, 2, 3) per code, date and kind; the technical codes
// -1 and 100 never take part.
const char* const kJournalSQL
    = "Select t.Dat, t.SpKBK_ID, k.KBK, k.FullName as KBKName, Sum(t.Summa) as Summa, mt.Name as TransName "
      "From buhTrans t "
      "Join buhSpTrans st On st.ID = t.BuhSpTrans_ID "
      "Join BuhSpMainTrans mt On mt.ID = st.BuhSpMainTrans_ID "
      "Left Join SpKBK k On k.ID = t.SpKBK_ID "
      "Where t.SpUNPState_ID = 2 And st.BuhSpMainTrans_ID In (1, 2, 3) And IsNull(t.SpKBK_ID, 0) Not In (-1, 100) "
      "Group By t.Dat, t.SpKBK_ID, k.KBK, k.FullName, mt.Name "
      "Order By t.Dat Desc, k.KBK, mt.Name";

QString YesNo(const QCheckBox* ABox)
{
    // The server call takes its switches as the letters "Y" and "N", not as booleans.
    return ABox->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TBuhFutureSumFrm::TBuhFutureSumFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TBuhFutureSumFrm;
    setObjectName(QStringLiteral("BuhFutureSumFrm"));
    setWindowTitle(QStringLiteral("Создание проводок будущих периодов (счет 401.40)"));
    EnterAsTab = true;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Group(QStringLiteral("Имеющиеся проводки будущих периодов"), TLayout::Vertical,
                {Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1)})
                .WithStretch(1),
            Panel(TLayout::Form,
                {Row(QStringLiteral("Дата проводок"), {Custom(ORMEL_MEMBER(DatEdit)), Stretch()}),
                    Row(QStringLiteral("КБК"), {Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(1)})}),
            Custom(ORMEL_MEMBER(BPCheckBox)),
            Custom(ORMEL_MEMBER(SocNaimCheckBox)),
            Custom(ORMEL_MEMBER(DelBuhOpenCheckBox)),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(StartBtn), QStringLiteral("Пуск")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    Build(*this, layout, this);
    // The view exists once Build has created the grid, so it is fetched here and not earlier. The
    // pointer does not own the view.
    GridView = cxGrid->ActiveView();
    services::SetupGridView(*GridView);
    // The journal is for reading. Its rows are grouped sums over several entries, so an edited
    // cell would have no single entry to go back to.
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DatEdit->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
    DatEdit->setToolTip(
        QStringLiteral("Обычно предпослений рабочий день текущего квартала или последний календарный день текущего года"));
    BPCheckBox->setText(QStringLiteral("В том числе по договорам БП"));
    BPCheckBox->setChecked(true);
    SocNaimCheckBox->setText(QStringLiteral("В том числе по договорам соц. и спец. найма"));
    DelBuhOpenCheckBox->setText(QStringLiteral("Удалить имеющиеся проводки будущих периодов в открытом бухгалтерском периоде"));
    DelBuhOpenCheckBox->setChecked(true);
    resize(1000, 620);
    connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here and not in the header because the header just forward-declares TOrmelClientDataSet,
// and unique_ptr needs the complete type to delete it.
TBuhFutureSumFrm::~TBuhFutureSumFrm() = default;

bool TBuhFutureSumFrm::Init()
{
    // The reference book is shared and may already be open, so it is opened on demand. KBKEdit
    // shows the KBK text but gives back the row's ID as its key, and that ID is what the start
    // sends.
    db::TDataSet& kbk = services::RefBookDataSet(QStringLiteral("SpKBKCDS"));
    services::OpenDataSetIfClosed(&kbk);
    KBKEdit->SetList(&kbk, QStringLiteral("ID"), QStringLiteral("KBK"));
    LoadJournal();
    return true;
}

void TBuhFutureSumFrm::LoadJournal()
{
    const services::THourGlass hourglass;
    // The query turns a null code into 0 before Not In is applied, since a null would make the
    // condition unknown and drop the row. Entries without a code therefore stay in the list, with
    // an empty KBK from the left join. Assigning the new dataset destroys the previous one, so the
    // view has to be bound to the new one right after.
    JournalCDS = services::CreateTempDataSet(QString::fromLatin1(kJournalSQL));
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Создание_проводок_будущих_периодов"),
                      .KeyField = QStringLiteral("SpKBK_ID"),
                      .Columns = {{"Dat", QStringLiteral("Дата проводки"), 12}, {"SpKBK_ID", QStringLiteral("Код КБК"), 8},
                          {"KBK", QStringLiteral("КБК"), 22}, {"KBKName", QStringLiteral("Наименование КБК"), 30},
                          {"Summa",
                              QStringLiteral("Сумма проводок будущих начислений (с учетом уменьшения за счет начислений "
                                             "текущих и прошлых периодов)"),
                              20},
                          {"TransName", QStringLiteral("Наименование проводок"), 24}}},
        *GridView, *JournalCDS);
}

bool TBuhFutureSumFrm::StartBtnClick()
{
    // The text must fit the format and be a real date: "31.12.2025" passes, while an empty field
    // or "31.02.2025" is invalid. The method then stops before the server is called and puts the
    // cursor back in the field.
    const QDate date = QDate::fromString(DatEdit->text().trimmed(), kDateFormat);
    if (!date.isValid()) {
        services::ShowError(QStringLiteral("Необходимо указать дату проводок!"));
        DatEdit->setFocus();
        return false;
    }
    const Variant key = KBKEdit->Key();
    // With no code selected 0 is sent in its place, so the call has an integer in that position in
    // both cases.
    const int32_t code = key.IsEmptyOrNull() ? 0 : key.AsInteger();
    Variant result;
    try {
        // The hourglass lives inside the try block, so it is gone before the error or the result
        // is shown.
        const services::THourGlass hourglass;
        // The arguments go by position: the date, the code, then the switches for BP, for social
        // and special tenancy and for deleting existing entries. The last argument is filled by
        // the call with the text to show. Reordering them here would need the same change on the
        // server.
        services::Services().AppServer().Call(QStringLiteral("BuhFutureSum"), Variant(TDateTime::FromQDate(date)), code,
            YesNo(BPCheckBox), YesNo(SocNaimCheckBox), YesNo(DelBuhOpenCheckBox), result);
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка выполнения операции!\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    services::ShowInfo(result.IsEmptyOrNull() ? QString() : result.AsString());
    // Reloaded after success because the run may have added entries and, with the delete box
    // ticked, removed some. After a failure the method has already returned and the grid keeps its
    // rows.
    LoadJournal();
    return true;
}

} // namespace ormel::client::payments
