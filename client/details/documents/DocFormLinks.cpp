// The documents form's tie to the outside document system: the group of buttons, the request of the
// exchange program and its reply written into the row, the links kept in DELO_ID, and the messages of the
// systems this workstation cannot reach.
#include "client/details/documents/DocForm.h"

#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/exports/MapLinks.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace ormel::client::details {

namespace {

// Every button handler branches on these codes, compared with DocsLinkWith. The link itself sits
// in QADE_ID for kExchange and in DELO_ID for both kDelo and kVelkoma; kZEREV has no link field
// here. CreateEDOPanel tests the codes as one range from kExchange to kZEREV, so they have to stay
// contiguous and in this order.
constexpr int kExchange = 1, kDelo = 2, kVelkoma = 3, kZEREV = 4;

const QString kNoProgram = QStringLiteral("Не указана программа для связи с документом!\r\nОбратитесь к администратору системы.");

// A null, closed or empty dataset all give false, so one call guards every read of the current
// row.
bool Rows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// No row, no such column and NULL all come back as an empty string; callers can't tell them apart
// and treat each as "no link" or "no number".
QString Text(const db::TDataSet* ADataSet, const char* AField)
{
    if (!Rows(ADataSet))
        return {};
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Only NULL counts as missing, so a DELO_ID of 0 is still a link. QADE_ID is judged differently,
// through Text, where an empty string also means unlinked.
bool HasValue(const db::TDataSet* ADataSet, const char* AField)
{
    if (!Rows(ADataSet))
        return false;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull();
}

// Any result other than 1 counts as a refusal, so a caller goes on only after an explicit "Да".
bool Yes(const QString& AQuestion)
{
    return ui::MessageDlgButtons(AQuestion, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1) == 1;
}

QString Caption(int ACode)
{
    switch (ACode) {
    case kExchange: return QStringLiteral("КВАДЕ");
    case kDelo: return QStringLiteral("ДЕЛО");
    default: return QStringLiteral("ЭДО");
    }
}

} // namespace

// AddDelPanel and AddBtn must exist before this runs, because the new widgets are parented to the
// one and placed beside the other.
void T_DocFrm::CreateEDOPanel()
{
    // Without services DocsLinkWith and CanAddDocFromEDO keep their present values; with the
    // initial 100 and false the whole group stays hidden.
    if (services::HasServices()) {
        DocsLinkWith = services::CheckSettings().DocsLinkWith;
        CanAddDocFromEDO
            = services::ReadConstValue(QStringLiteral("CanAddDocFromEDO"), QStringLiteral("N"), true) == QLatin1String("Y");
    }
    // This replaces whatever DocumentLink held, so a counterpart of one's own has to be put there
    // after the panel is created.
    DocumentLink = CreateDocumentSystemLink(DocsLinkWith);
    PanelEDO = new QWidget(AddDelPanel);
    PanelEDO->setObjectName(QStringLiteral("PanelEDO"));
    auto* pl = new QHBoxLayout(PanelEDO);
    pl->setContentsMargins(0, 0, 0, 0);
    LMDGroupBox1 = new QGroupBox(QStringLiteral("Связь с ") + Caption(DocsLinkWith), PanelEDO);
    LMDGroupBox1->setObjectName(QStringLiteral("LMDGroupBox1"));
    pl->addWidget(LMDGroupBox1);
    auto* gl = new QHBoxLayout(LMDGroupBox1);
    gl->setContentsMargins(4, 2, 4, 2);
    auto button = [this](QWidget* AParent, QLayout* ALayout, const char* AName, const QString& ACaption) {
        auto* b = new QPushButton(ACaption, AParent);
        b->setObjectName(QString::fromLatin1(AName));
        ALayout->addWidget(b);
        return b;
    };
    OpenQADEBtn = button(LMDGroupBox1, gl, "OpenQADEBtn", QStringLiteral("Открыть"));
    LinkQADEDocBtn = button(LMDGroupBox1, gl, "LinkQADEDocBtn", QStringLiteral("Связать"));
    ClearQADEBtn = button(LMDGroupBox1, gl, "ClearQADEBtn", QStringLiteral("Удалить связь"));
    auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout());
    AddEDOBtn = new QPushButton(QStringLiteral("из ") + Caption(DocsLinkWith), AddDelPanel);
    AddEDOBtn->setObjectName(QStringLiteral("AddEDOBtn"));
    if (al) {
        // The add button goes directly after AddBtn: with AddBtn at index 0 it is inserted at 1.
        // If AddBtn is not in the layout, indexOf gives -1 and the button comes first.
        al->insertWidget(al->indexOf(AddBtn) + 1, AddEDOBtn);
        al->addWidget(PanelEDO);
    }
    // Code 100 falls outside 1 to 4 and hides both the group and the add button. Code 4 shows the
    // group, but without "Связать", since LinkQADEDocBtnClick has no branch for it.
    const bool named = DocsLinkWith >= kExchange && DocsLinkWith <= kZEREV;
    PanelEDO->setVisible(named);
    AddEDOBtn->setVisible(named && CanAddDocFromEDO);
    LinkQADEDocBtn->setVisible(DocsLinkWith != kZEREV);
    QObject::connect(OpenQADEBtn, &QPushButton::clicked, this, [this] { OpenQADEBtnClick(); });
    QObject::connect(LinkQADEDocBtn, &QPushButton::clicked, this, [this] { LinkQADEDocBtnClick(); });
    QObject::connect(ClearQADEBtn, &QPushButton::clicked, this, [this] { ClearQADEBtnClick(); });
    QObject::connect(AddEDOBtn, &QPushButton::clicked, this, [this] { AddEDOBtnClick(); });
}

void T_DocFrm::UpdateEDOButtons()
{
    const bool rows = Rows(CDS_);
    OpenQADEBtn->setEnabled(rows);
    LinkQADEDocBtn->setEnabled(rows && !ViewMode());
    // isHidden tells only whether the button itself was hidden; isVisible would also be false
    // while the window is not yet shown. The state follows AddBtn because the click goes through
    // AddBtnClick.
    AddEDOBtn->setEnabled(!AddEDOBtn->isHidden() && AddBtn->isEnabled());
    SetClearQADEBtn();
}

// Must be called after anything that may change the link or the row, as the button's state is
// computed only here. For example, code 1 in edit mode with an empty QADE_ID gives disabled, and
// codes 4 and 100 give disabled whatever the row holds.
void T_DocFrm::SetClearQADEBtn()
{
    bool on = !ViewMode() && Rows(CDS_);
    if (DocsLinkWith == kExchange)
        on = on && !Text(CDS_, "QADE_ID").isEmpty();
    else if (DocsLinkWith == kDelo || DocsLinkWith == kVelkoma)
        on = on && HasValue(CDS_, "DELO_ID");
    else
        on = false;
    ClearQADEBtn->setEnabled(on);
}

// True means kprDocInfo.ID is filled. A request that succeeds but brings no ID returns false
// without a message; a failed one warns first.
bool T_DocFrm::RequestQADEDocument(bool AChoose, const QString& ANDoc, const QDate& ADDoc)
{
    // the reply comes back on the request's own connection: the handle only names this process
    kprDocInfo = DocInfoRequest(quint32(QCoreApplication::applicationPid()), AChoose, ANDoc, ADDoc);
    services::THourGlass hourGlass;
    QString error;
    try {
        if (!DocumentLink || !DocumentLink->Request(kprDocInfo, error)) {
            // The ID is emptied on failure so that a partly filled reply can't pass for a chosen
            // document.
            kprDocInfo.ID.clear();
            ui::ShowWarningMsg(error.isEmpty() ? kNoProgram : error);
            return false;
        }
    } catch (const std::exception& e) {
        kprDocInfo.ID.clear();
        ui::ShowWarningMsg(QStringLiteral("Ошибка установки связи с системой документооборота\r\n") + QString::fromUtf8(e.what())
            + QStringLiteral("\r\n\r\nОбратитесь к администратору системы"));
        return false;
    }
    return !kprDocInfo.ID.isEmpty();
}

void T_DocFrm::ApplyQADEDocument()
{
    const std::pair<const char*, ui::TOrmelDataEditor*> editors[] = {{"NDoc", NDocDBEdit}, {"DDoc", DDocDBEdit},
        {"SpDocType_ID", DocTypeDbLEdit}, {"SpDocIst_ID", DocIstDBLEdit}, {"Name", NameDBEdit}};
    // A column outside the table above has no editor to ask and counts as writable; one inside it
    // is written only if its editor is enabled and not read-only.
    auto editable = [&editors](const QString& AField) {
        for (const auto& [field, editor] : editors)
            if (AField == QLatin1String(field))
                return editor->isEnabled() && !editor->ReadOnly();
        return true;
    };
    QString error;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that fills the row.
    if (!details::ApplyQADEDocument(*CDS_, kprDocInfo, FMode, editable, error))
        ui::ShowWarningMsg(error);
    SetClearQADEBtn();
}

// Needs a current row, which both callers check beforehand. Src names the asking button only while
// the request and the writing of its reply last, then returns to -1.
bool T_DocFrm::AskExchange(int ASource)
{
    // the number may be chosen there only where the user could type it
    const bool choose = !ViewMode() && NDocDBEdit->isEnabled() && !NDocDBEdit->ReadOnly();
    const db::TField* date = CDS_->FindField(QStringLiteral("DDoc"));
    const QDate day = date && !date->IsNull() ? date->AsDateTime().ToQDate() : QDate();
    Src = ASource;
    const bool answered = RequestQADEDocument(choose, Text(CDS_, "NDoc"), day);
    if (answered)
        ApplyQADEDocument();
    Src = -1;
    return answered;
}

void T_DocFrm::OpenQADEBtnClick()
{
    if (!Rows(CDS_))
        return;
    // For the exchange program an unlinked row is not refused: opening it sends the same request
    // as linking, with Src 0 instead of 1.
    switch (DocsLinkWith) {
    case kExchange: {
        const QString id = Text(CDS_, "QADE_ID");
        if (!id.isEmpty())
            services::OpenEDOForDocID(id);
        else
            AskExchange(0);
        return;
    }
    case kDelo:
        if (HasValue(CDS_, "DELO_ID")) {
            // The calls of DeloCardCalls may be unset, so each is tested before use and the user
            // is warned instead.
            if (DeloCardCalls().Open)
                DeloCardCalls().Open(CDS_->FieldByName(QStringLiteral("DELO_ID")).AsInteger());
            else
                ui::ShowWarningMsg(TUnavailableDocumentSystem::Text(kDelo));
            return;
        }
        if (ViewMode()) {
            if (Yes(QStringLiteral("Документ не связан с системой \"ДЕЛО\"!\r\nОткрыть список документов системы \"ДЕЛО\"?")))
                LinkDELODoc();
        } else if (FMode == 2 && Yes(QStringLiteral("Документ не связан с системой ЭДО \"ДЕЛО\"!\r\nСвязать?"))) {
            LinkDELODoc();
            SetClearQADEBtn();
        }
        return;
    case kVelkoma:
        if (!HasValue(CDS_, "DELO_ID"))
            ui::ShowInfoMsg(QStringLiteral("Документ не связан с системой ЭДО!"));
        else
            ui::ShowWarningMsg(TUnavailableDocumentSystem::Text(kVelkoma));
        return;
    case kZEREV:
        // the exchange library is never beside the program on this platform
        ui::ShowMessageOK(QStringLiteral("Библиотека для взаимодействия с VADAZ не найдена!"), ui::miWarning,
            QStringLiteral("Открытие документа в VADAZ"));
        return;
    default: ui::ShowWarningMsg(kNoProgram);
    }
}

void T_DocFrm::LinkQADEDocBtnClick()
{
    switch (DocsLinkWith) {
    case kExchange:
        if (!Rows(CDS_))
            return;
        // Only an existing link needs the user's consent to be replaced; an unlinked row goes
        // straight to the request.
        if (!Text(CDS_, "QADE_ID").isEmpty() && !Yes(QStringLiteral("Документ уже связан.\r\nЖелаете изменить привязку?")))
            return;
        AskExchange(1);
        SetClearQADEBtn();
        return;
    case kDelo:
        LinkDELODoc();
        SetClearQADEBtn();
        return;
    case kVelkoma:
        LinkVelkomaDoc();
        SetClearQADEBtn();
        return;
    default: ui::ShowWarningMsg(kNoProgram);
    }
}

// Nothing in the row is touched until a card has been chosen, so a cancelled choice leaves the
// dataset in its former state. After a choice the values stay in the open edit; this method does
// not post them.
bool T_DocFrm::LinkDELODoc()
{
    if (!Rows(CDS_))
        return false;
    if (!DeloCardCalls().Choose) {
        ui::ShowWarningMsg(TUnavailableDocumentSystem::Text(kDelo));
        return false;
    }
    const db::TField* date = CDS_->FindField(QStringLiteral("DDoc"));
    TDeloCard card;
    if (!DeloCardCalls().Choose(FMode, Text(CDS_, "NDoc"), date && !date->IsNull() ? date->AsDateTime() : TDateTime(), card))
        return false;
    // A row already being edited or inserted is left in that state, as when AddEDOBtnClick has
    // just added it.
    if (CDS_->State() != db::dsEdit && CDS_->State() != db::dsInsert)
        CDS_->Edit();
    // The number and date are overwritten along with the link without asking the editors, unlike
    // the exchange program's reply, which goes through ApplyQADEDocument.
    CDS_->FieldByName(QStringLiteral("DELO_ID")).SetAsInteger(card.ISN);
    CDS_->FieldByName(QStringLiteral("NDoc")).SetAsString(card.RegNum);
    CDS_->FieldByName(QStringLiteral("DDoc")).SetAsDateTime(card.DocDate);
    // that system's kind of correspondent, as a source of this one
    const int source
        = services::Services().AppServer().Call(QStringLiteral("GetRecodeDeloDocSource"), int32_t(card.CorrType_ISN)).AsInteger();
    // An answer of -1 means no matching source and leaves SpDocIst_ID as it was; an answer of 7,
    // say, is written as 7.
    if (source != -1)
        CDS_->FieldByName(QStringLiteral("SpDocIst_ID")).SetAsInteger(source);
    return true;
}

bool T_DocFrm::LinkVelkomaDoc()
{
    if (!Rows(CDS_))
        return false;
    ui::ShowWarningMsg(TUnavailableDocumentSystem::Text(kVelkoma));
    return false;
}

// Only the link field is cleared; the number, date and other values taken from the linked document
// remain. The change is left unposted in the dataset.
void T_DocFrm::ClearQADEBtnClick()
{
    if (DocsLinkWith == kExchange) {
        if (Rows(CDS_) && !Text(CDS_, "QADE_ID").isEmpty()
            && Yes(QStringLiteral("Вы действительно хотите для данного документа удалить связь с \r\nКВАДЕ?"))) {
            try {
                if (!InEdit(CDS_))
                    CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("QADE_ID")).Clear();
                // Success is reported only once the field reads back as NULL.
                if (CDS_->FieldByName(QStringLiteral("QADE_ID")).IsNull())
                    ui::ShowInfoMsg(QStringLiteral("Связь документа с документом в КВАДЕ успешно удалена"));
            } catch (const std::exception& e) {
                ui::ShowWarningMsg(QStringLiteral("Удаление связи с КВАДЕ не произведено!\r\n") + QString::fromUtf8(e.what()));
            }
        }
    } else if ((DocsLinkWith == kDelo || DocsLinkWith == kVelkoma) && HasValue(CDS_, "DELO_ID")) {
        // The flag picks just the wording, since both systems share DELO_ID.
        const bool delo = DocsLinkWith == kDelo;
        if (Yes(delo ? QStringLiteral("Вы действительно хотите для данного документа удалить связь с \r\nсистемой ЭДО \"ДЕЛО\"?")
                     : QStringLiteral("Вы действительно хотите для данного документа удалить связь с ЭДО?"))) {
            if (!InEdit(CDS_))
                CDS_->Edit();
            CDS_->FieldByName(QStringLiteral("DELO_ID")).Clear();
            if (CDS_->FieldByName(QStringLiteral("DELO_ID")).IsNull())
                ui::ShowInfoMsg(delo ? QStringLiteral("Связь документа с документом в системе ЭДО \"ДЕЛО\" успешно удалена")
                                     : QStringLiteral("Связь документа с документом в ЭДО успешно удалена"));
        }
    }
    SetClearQADEBtn();
}

// The row is added first and linked second, so declining the link still leaves the new row in
// place. The guard repeats the button's state for calls that don't come from a click.
void T_DocFrm::AddEDOBtnClick()
{
    if (AddEDOBtn->isHidden() || !AddEDOBtn->isEnabled())
        return;
    AddBtnClick();
    // If the add left neither a row nor an open edit, there is nothing to link and the step is
    // skipped.
    if (Rows(CDS_) || InEdit(CDS_))
        LinkQADEDocBtnClick();
}

} // namespace ormel::client::details
