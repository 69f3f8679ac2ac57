// The documents of a registered record (the documents sub-form of every card) and the normative
// documents of a contract's formula: what a document needs, the card kept in step with it, and the
// references that keep a document from being deleted.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

constexpr int32_t kDirectionInclusion = 1, kDirectionRegistration = 5, kDirectionPrivatisation = 16;

IOwningWindow* DocForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_DocFrm"), ADataSet);
}

// A column of the direction's row in the directions book; empty when the book or the row is not there.
QString DirectionText(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet, const char* AField)
{
    return BookText(AEnv, "SpDocNaprCDS", ADataSet.FieldByName(L("SpDocNapr_ID")).Value(), AField);
}

bool OpenWithFields(const db::TDataSet* AOwner, std::initializer_list<const char*> AFields)
{
    if (!AOwner || !AOwner->Active() || AOwner->IsEmpty())
        return false;
    for (const char* f : AFields)
        if (!AOwner->FindField(L(f)))
            return false;
    return true;
}

// A queue card's application takes its reason, date and basis document of inclusion or exclusion
// from a document whose direction a reason names.
void TakeQueueReason(TRuleEnvironment& AEnv, db::TDataSet& ADoc, db::TDataSet& AOwner, const QString& AWorkName)
{
    struct TSide {
        const char *Book, *Reason, *Dat, *Doc, *NDoc, *DDoc;
    };
    const TSide sides[] = {{"SpCMCReasonInCDS", "SpCMCReasonIn_ID", "DatIn", "DocsIn_ID", "NDocIn", "DDocIn"},
        {"SpCMCReasonOutCDS", "SpCMCReasonOut_ID", "DatOut", "DocsOut_ID", "NDocOut", "DDocOut"}};
    auto put = [&](const char* AField, const Variant& AValue) {
        EditDataSet(&AOwner);
        AOwner.FieldByName(L(AField)).SetValue(AValue);
    };
    for (const TSide& s : sides) {
        db::TDataSet* book = AEnv.RefBook(L(s.Book));
        if (!book || !book->Active() || !book->FindField(L("WorkNameDoc")))
            continue;
        if (!book->Locate(L("WorkNameDoc"), Variant(AWorkName)))
            continue;
        if (FieldNull(AOwner, s.Reason))
            put(s.Reason, book->FieldByName(L("ID")).Value());
        if (FieldNull(AOwner, s.Dat) && !FieldNull(ADoc, "DDoc"))
            put(s.Dat, ADoc.FieldByName(L("DDoc")).Value());
        if (FieldNull(AOwner, s.Doc)) {
            put(s.Doc, ADoc.FieldByName(L("ID")).Value());
            put(s.NDoc, ADoc.FieldByName(L("NDoc")).Value());
            put(s.DDoc, ADoc.FieldByName(L("DDoc")).Value());
        }
    }
}

// The state questions of a basis document; the quiet inclusion of an object asks none, and a documents
// window opened by a step that asks for the state itself (DisableActualizationObj) leaves the inclusion
// question to it.
void OfferObjectState(TRuleEnvironment& AEnv, IOwningWindow& AForm, db::TDataSet& ADoc, db::TDataSet& AOwner)
{
    if (AEnv.InclusionQuiet() || !OpenWithFields(&AOwner, {"SpReestr_ID", "SpState_ID"}))
        return;
    const int32_t direction = FieldInt(ADoc, "SpDocNapr_ID");
    const int32_t reestr = FieldInt(AOwner, "SpReestr_ID");
    const int32_t state = FieldInt(AOwner, "SpState_ID");
    const int32_t kind = AEnv.ReestrQueryNameID(reestr);
    if (direction == kDirectionInclusion && !AForm.Flag(L("DisableActualizationObj")) && (state == 0 || state == 1)
        && (kind == 2 || kind == 3 || kind == 4) && AEnv.StateChangeRight(AOwner, reestr, 2)
        && AEnv.AskYesNo(Text("Изменить состояние объекта на \"Актуальный\"?"))) {
        EditDataSet(&AOwner);
        AOwner.FieldByName(L("SpState_ID")).SetAsInteger(2);
        return;
    }
    if (direction == kDirectionRegistration && AEnv.Constant(L("UseState21ForObj")) == QLatin1String("Y")
        && AEnv.Constant(L("DisableSetState21OnDocLegalReg")) != QLatin1String("Y") && state < 3 && (kind == 2 || kind == 3)
        && AEnv.StateChangeRight(AOwner, reestr, 21)
        && AEnv.AskYesNo(Text("Изменить состояние объекта на \"Зарегистрированный\"?"))) {
        EditDataSet(&AOwner);
        AOwner.FieldByName(L("SpState_ID")).SetAsInteger(21);
        // the card that shows the object adds its registered area once the document is saved
        for (const char* card : {"Tek_AppartCardFrm", "Tek_LandCardFrm"})
            if (IOwningWindow* w = AEnv.Windows.Find(L(card));
                w && w->DataSet(L("CDS")) && FieldInt(*w->DataSet(L("CDS")), "ID") == FieldInt(AOwner, "ID")) {
                w->SetValue(L("MustAddRegSFlag"), Variant(true));
                break;
            }
    }
}

// A privatisation document proposes the land-lease contract's date some days after its own.
void OfferContractDate(TRuleEnvironment& AEnv, db::TDataSet& ADoc, db::TDataSet& AOwner)
{
    if (FieldInt(ADoc, "SpDocNapr_ID") != kDirectionPrivatisation || !OpenWithFields(&AOwner, {"ID", "Main_ID"})
        || FieldInt(AOwner, "ID") != FieldInt(AOwner, "Main_ID") || FieldNull(ADoc, "DDoc"))
        return;
    const int32_t reestr = AEnv.DataSetReestr(AOwner, 0);
    if (reestr != 169 && reestr != 184 && reestr != 189)
        return;
    IOwningWindow* card = AEnv.Windows.Find(L("Tek_LArCardFrm"));
    db::TDataSet* shown = card ? card->DataSet(L("CDS")) : nullptr;
    if (!shown || FieldInt(*shown, "ID") != FieldInt(AOwner, "ID"))
        return;
    bool isNumber = false;
    const int days = AEnv.Constant(L("LPrivatDogNumDaysAfterDocDat")).trimmed().toInt(&isNumber);
    if (!isNumber || days < 0)
        return;
    const TDateTime dat(ADoc.FieldByName(L("DDoc")).AsDateTime().Value() + double(days));
    QString text;
    if (!FieldNull(AOwner, "DogDat"))
        text = QStringLiteral("Дата договора ") + DateToText(AOwner.FieldByName(L("DogDat")).AsDateTime())
            + QStringLiteral("\r\n");
    text += QStringLiteral("Установить дату договора на ") + DateToText(dat) + QLatin1Char('?');
    if (card->EditorReadOnly(L("DogDatEdit")) || !AEnv.AskYesNo(text))
        return;
    EditDataSet(&AOwner);
    AOwner.FieldByName(L("DogDat")).SetAsDateTime(dat);
    card->SetValue(L("AfterChangeDogDat"), Variant(dat));
}

void DocCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(DocForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "SpDocNapr_ID"))
            Refuse(w, dmkWarning, QStringLiteral("Направление документа обязательно должно быть указано!"), "DocNaprDBLEdit");
        bool any = false;
        for (const db::TField* f : ADataSet.Fields())
            any = any
                || (f->FieldKind() == db::TFieldKind::fkData && !db::SameName(f->FieldName(), L("ID"))
                    && !db::SameName(f->FieldName(), L("SpDocNapr_ID")) && !f->IsNull());
        if (!any)
            Refuse(w, dmkWarning, QStringLiteral("Информация по документу не введена!"), "NDocDBEdit");
        db::TDataSet* owner = w->DataSet(L("CDS"));
        if (OpenWithFields(owner, {"SpCMCKind_ID"})) {
            const QString work = DirectionText(AEnv, ADataSet, "WorkName");
            if (work == QLatin1String("ZayavkaOchered")) {
                const QString napr = FieldText(ADataSet, "DocNapr");
                if (FieldNull(ADataSet, "NDoc"))
                    Refuse(w, dmkWarning,
                        QStringLiteral("Номер документа \"") + napr + QStringLiteral("\" обязательно должен быть указан!"),
                        "NDocDBEdit");
                if (FieldNull(ADataSet, "DDoc"))
                    Refuse(w, dmkWarning,
                        QStringLiteral("Дата документа \"") + napr + QStringLiteral("\" обязательно должна быть указана!"),
                        "DDocDBEdit");
            }
            Swallowed([&] { TakeQueueReason(AEnv, ADataSet, *owner, work); });
        }
        if (owner) {
            Swallowed([&] { OfferObjectState(AEnv, *w, ADataSet, *owner); });
            Swallowed([&] { OfferContractDate(AEnv, ADataSet, *owner); });
        }
    });
}

void DocCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(DocForm(AEnv, ADataSet), [](IOwningWindow* w) {
        w->RefreshCommands(L("RefreshDocExchangeButton"));
        w->RefreshCommands(L("CanEdit"));
    });
}

// The queue card of the document's application shows its basis documents anew.
void RefreshQueueCardDocs(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    IOwningWindow* card = AEnv.Windows.Find(L("Tek_CMCCardFrm"));
    db::TDataSet* shown = card ? card->DataSet(L("CDS")) : nullptr;
    if (shown && shown->Active() && FieldInt(*shown, "ID") == FieldInt(ADataSet, "Key_ID"))
        card->RefreshCommands(L("RefreshDocsFields"));
}

// One application document of the queue: a second one is refused after its post, its direction cleared.
void RefuseSecondApplication(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (FieldNull(ADataSet, "SpDocNapr_ID") || DirectionText(AEnv, ADataSet, "WorkName") != QLatin1String("ZayavkaOchered"))
        return;
    const int32_t id = FieldInt(ADataSet, "ID");
    const Variant direction = ADataSet.FieldByName(L("SpDocNapr_ID")).Value();
    bool twice = false;
    {
        TWalkGuard walk(ADataSet);
        for (ADataSet.First(); !ADataSet.Eof() && !twice; ADataSet.Next())
            twice = FieldInt(ADataSet, "ID") != id && ADataSet.FieldByName(L("SpDocNapr_ID")).Value() == direction;
    }
    if (!twice)
        return;
    ShowRuleMessage(dmkError,
        QStringLiteral("Документ \"") + FieldText(ADataSet, "DocNapr")
            + QStringLiteral("\" уже имеется в списке документов!\r\n\r\nДобавление более одного документа данного направления "
                             "запрещено!"));
    EditDataSet(&ADataSet);
    ADataSet.FieldByName(L("SpDocNapr_ID")).Clear();
    Cancelled(AEnv.Windows.Find(L("Tek_DocFrm")), "DocNaprDBLEdit");
}

// A decision on a move of premises between residential and other use sets the move's state.
void SetTransferState(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    IOwningWindow* card = AEnv.Windows.Find(L("Tek_TransferGNGCardFrm"));
    db::TDataSet* move = card ? card->DataSet(L("CDS")) : nullptr;
    if (!move || !move->Active() || FieldInt(*move, "ID") != FieldInt(ADataSet, "Key_ID"))
        return;
    const QString work = DirectionText(AEnv, ADataSet, "WorkName").toUpper();
    const int32_t state = work == QLatin1String("TRANSFERGNGSATISFIED") ? 2 : work == QLatin1String("TRANSFERGNGDENIED") ? 3 : 0;
    if (state == 0)
        return;
    EditDataSet(move);
    move->FieldByName(L("SpTransferGNGState_ID")).SetAsInteger(state);
}

// The registration document that made the shown object registered offers its registered area, once.
void OfferRegisteredArea(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (FieldInt(ADataSet, "SpDocNapr_ID") != kDirectionRegistration)
        return;
    IOwningWindow* card = AEnv.Windows.Find(L("Tek_AppartCardFrm"));
    if (!card)
        card = AEnv.Windows.Find(L("Tek_LandCardFrm"));
    const Variant flag = card ? card->Value(L("MustAddRegSFlag")) : Variant();
    if (flag.IsEmptyOrNull() || !flag.AsBoolean() || card->DataSet(L("Docs")) != &ADataSet || ADataSet.IsEmpty())
        return;
    db::TDataSet* shown = card->DataSet(L("CDS"));
    if (!shown || shown->IsEmpty() || FieldInt(*shown, "SpState_ID") != 21)
        return;
    ADataSet.DisableControls();
    try {
        card->RefreshCommands(L("AddRegisteredArea"));
    } catch (...) {
        ADataSet.EnableControls();
        throw;
    }
    ADataSet.EnableControls();
}

void DocCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        // the cards' document links show the document's new number, type and date
        for (const char* card : {"Tek_AppartCardFrm", "Tek_LandCardFrm", "Tek_UrFizCardFrm", "Tek_ArCardFrm", "Tek_LArCardFrm"})
            if (IOwningWindow* w = GateWindow(AEnv.Windows, L(card), ADataSet))
                if (auto* links = dynamic_cast<IDocLinksWindow*>(w))
                    links->RefreshDocsLinkDisplayStr(FieldInt(ADataSet, "ID"), FieldText(ADataSet, "NDoc"),
                        ADataSet.FieldByName(L("SpDocType_ID")).Value(), ADataSet.FieldByName(L("DDoc")).Value());
    });
    Swallowed([&] { RefreshQueueCardDocs(AEnv, ADataSet); });
    Swallowed([&] {
        for (const char* card : {"Tek_ArCardFrm", "Tek_LArCardFrm"})
            if (IOwningWindow* w = AEnv.Windows.Find(L(card));
                w && w->DataSet(L("CDS")) && FieldInt(*w->DataSet(L("CDS")), "ID") == FieldInt(ADataSet, "Key_ID"))
                w->RefreshCommands(L("FillDogDocsText"));
    });
    Swallowed([&] { RefuseSecondApplication(AEnv, ADataSet); });
    Swallowed([&] { OfferRegisteredArea(AEnv, ADataSet); });
    Swallowed([&] { SetTransferState(AEnv, ADataSet); });
}

void DocCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] { RefreshQueueCardDocs(AEnv, ADataSet); });
}

// What an open card's rows may still rest on the document, in the order each card asks.
struct TDetailBasis {
    enum TKind { Rows, Owners, Numbers };
    const char* Card;
    const char* Detail; // the card's rows of that alias; null: the server's answer on the parts' coefficients
    const char* Source; // the module's dataset they are read from
    const char* Field;
    TKind Kind;
    const char* Text;
};
const char* const kCreatedBy = "он является основанием для создания объекта!\r\n\r\n Удаление не выполнено!";
const char* const kArchivedBy = "он является основанием для сдачи объекта в архив!\r\n\r\n Удаление не выполнено!";
const char* const kOwnerBasis = "на него есть ссылка в таблице субъектов права!\r\n\r\n Удаление не выполнено!";
const char* const kKoefBasis = "на него есть ссылка в таблице коэффициентов уровня объекта!\r\n\r\nУдаление не выполнено!";
const char* const kCostBasis = "на него есть ссылка в таблице экономических показателей!\r\n\r\nУдаление не выполнено!";
const TDetailBasis kDetailBasis[] = {
    {"Tek_AppartCardFrm", "CreateDocsInLink", "CreateDocsInLinkCDS_", "Docs_ID", TDetailBasis::Rows, kCreatedBy},
    {"Tek_AppartCardFrm", "ArhDocsOutLink", "ArhDocsOutLinkCDS_", "Docs_ID", TDetailBasis::Rows, kArchivedBy},
    {"Tek_AppartCardFrm", "Owners", "OwnerKaznaCDS_", "", TDetailBasis::Owners, kOwnerBasis},
    {"Tek_AppartCardFrm", "Owners", "OwnersCDS_", "Docs_ID", TDetailBasis::Rows,
        "на него есть ссылка в таблице субъектов права объекта!\r\rУдаление не выполнено!"},
    {"Tek_AppartCardFrm", "NReestr", "NReestrCDS_", "Docs_ID", TDetailBasis::Numbers, ""},
    {"Tek_AppartCardFrm", "Koef", "KoefCDS_", "Docs_ID", TDetailBasis::Rows, kKoefBasis},
    {"Tek_AppartCardFrm", "Cost", "CostCDS_", "Docs_ID", TDetailBasis::Rows, kCostBasis},
    {"Tek_AppartCardFrm", nullptr, "", "", TDetailBasis::Rows, kKoefBasis},
    {"Tek_UrFizCardFrm", "CreateDocsInLink", "CreateDocsInLinkCDS_", "Docs_ID", TDetailBasis::Rows, kCreatedBy},
    {"Tek_UrFizCardFrm", "ArhDocsOutLink", "ArhDocsOutLinkCDS_", "Docs_ID", TDetailBasis::Rows, kArchivedBy},
    {"Tek_UrFizCardFrm", "Tel", "TelCDS_", "Docs_ID", TDetailBasis::Rows,
        "на него есть ссылка в таблице телефонов!\r\n\r\nУдаление не выполнено!"},
    {"Tek_UrFizCardFrm", "UrFizOwners", "OwnersCDS_", "", TDetailBasis::Owners, kOwnerBasis},
    {"Tek_UrFizCardFrm", "NReestr", "NReestrCDS_", "Docs_ID", TDetailBasis::Numbers, ""},
    {"Tek_UrFizCardFrm", "Cost", "CostCDS_", "Docs_ID", TDetailBasis::Rows, kCostBasis},
    {"Tek_UrFizCardFrm", "Bankrot", "BankrotMainCDS_", "Docs_ID", TDetailBasis::Rows,
        "на него есть ссылка в таблице стадий банкротства!\r\n\r\nУдаление не выполнено!"},
    {"Tek_LandCardFrm", "CreateDocsInLink", "CreateDocsInLinkCDS_", "Docs_ID", TDetailBasis::Rows, kCreatedBy},
    {"Tek_LandCardFrm", "ArhDocsOutLink", "ArhDocsOutLinkCDS_", "Docs_ID", TDetailBasis::Rows, kArchivedBy},
    {"Tek_LandCardFrm", "Owners", "OwnerKaznaCDS_", "", TDetailBasis::Owners, kOwnerBasis},
    {"Tek_LandCardFrm", "Owners", "OwnersCDS_", "Docs_ID", TDetailBasis::Rows,
        "на него есть ссылка в таблице субъектов права объектов!\r\n\r\nУдаление не выполнено!"},
    {"Tek_LandCardFrm", "KatZem", "KatZemCDS_", "Docs_ID", TDetailBasis::Rows,
        "на него есть ссылка в таблице категорий земель!\r\n\r\nУдаление не выполнено!"},
    {"Tek_LandCardFrm", "NReestr", "NReestrCDS_", "Docs_ID", TDetailBasis::Numbers, ""},
    {"Tek_LandCardFrm", "Koef", "LKoefCDS_", "Docs_ID", TDetailBasis::Rows, kKoefBasis},
    {"Tek_LandCardFrm", "Cost", "CostCDS_", "Docs_ID", TDetailBasis::Rows, kCostBasis},
};

// The document the shown cards rest on stays: the change in hand, the record's creation, archive and
// cadastral basis, and the card's rows that name it.
void DocCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    const QString head = QStringLiteral("Удаление документа невозможно, так как ");
    struct TBasis {
        const char* Card;
        const char* Field; // TekEditDocID is the card's, the others its record's
        const char* Text;
    };
    static const TBasis kBasis[] = {
        {"Tek_AppartCardFrm", "TekEditDocID",
            "на основании этого документа производятся текущие изменения!\r\rУдаление не выполнено!"},
        {"Tek_AppartCardFrm", "DocsIn_ID", "он является основанием для создания объекта\r\n\r\n Удаление не выполнено!"},
        {"Tek_AppartCardFrm", "DocsOut_ID", "он является основанием для сдачи объекта в архив.\r\rУдаление не выполнено!"},
        {"Tek_AppartCardFrm", "DocsKNum_ID",
            "он является основанием для присвоения объекту кадастрового номера\r\n\r\n Удаление не выполнено!"},
        {"Tek_UrFizCardFrm", "TekEditDocID",
            "на основании этого документа производятся текущие изменения!\r\n\r\nУдаление не выполнено!"},
        {"Tek_UrFizCardFrm", "DocsIn_ID", "он является основанием для создания объекта\r\n\r\n Удаление не выполнено!"},
        {"Tek_UrFizCardFrm", "DocsOut_ID", "он является основанием для сдачи объекта в архив.\r\n\r\nУдаление не выполнено!"},
        {"Tek_LandCardFrm", "TekEditDocID",
            "на основании этого документа производятся текущие изменения!\r\n\r\nУдаление не выполнено!"},
        {"Tek_LandCardFrm", "DocsIn_ID", "он является основанием для создания объекта\r\n\r\n Удаление не выполнено!"},
        {"Tek_LandCardFrm", "DocsOut_ID", "он является основанием для сдачи объекта в архив.\r\n\r\nУдаление не выполнено!"},
    };
    Swallowed([&] {
        const int32_t doc = FieldInt(ADataSet, "ID");
        for (const TBasis& b : kBasis) {
            IOwningWindow* card = AEnv.Windows.Find(L(b.Card));
            if (!card || !card->Visible())
                continue;
            Variant value;
            if (QByteArray(b.Field) == "TekEditDocID")
                value = card->Value(L(b.Field));
            else if (db::TDataSet* record = card->DataSet(L("CDS")); record && record->Active() && record->FindField(L(b.Field)))
                value = record->FieldByName(L(b.Field)).Value();
            if (!value.IsEmptyOrNull() && value.AsInteger() == doc)
                Refuse(nullptr, dmkWarning, head + Text(b.Text), nullptr);
        }
        for (const TDetailBasis& b : kDetailBasis) {
            IOwningWindow* card = AEnv.Windows.Find(L(b.Card));
            if (!card || !card->Visible())
                continue;
            if (!b.Detail) {
                if (!AEnv.CanDelPartsKoefDoc(ADataSet))
                    Refuse(nullptr, dmkWarning, head + Text(b.Text), nullptr);
                continue;
            }
            // the rows the card holds now, saved or not; a card that has not read them has them read
            if (AEnv.DocNotReferencedInCard(ADataSet, card->DataSet(L(b.Detail)), L(b.Source), L(b.Field),
                    QStringLiteral("Key_ID"), b.Kind == TDetailBasis::Owners))
                continue;
            QString text = Text(b.Text);
            if (b.Kind == TDetailBasis::Numbers) {
                // the register's own words for its numbers
                const Variant reestr = card->Value(L("Reestr"));
                const QString words = AEnv.NReestrWording(reestr.IsEmptyOrNull() ? 0 : reestr.AsInteger(), 5);
                text = QStringLiteral("на него есть ссылка в таблице ") + words
                    + QStringLiteral("!\r\n\r\nУдаление не выполнено!");
            }
            Refuse(nullptr, dmkWarning, head + text, nullptr);
        }
    });
}

IOwningWindow* FormulaWindow(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_FormulaFrm"), ADataSet, false);
}

void _FDocsCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FormulaWindow(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatEdit");
    });
}

void _FDocsCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(FormulaWindow(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (!AEnv.PeriodsApart(ADataSet, L("Formula_ID")))
            ReopeningRefusal(
                ADataSet, w, QStringLiteral("Обнаружено пересечение периодов действия нормативных документов!"), "BegDatEdit");
    });
}

// The names beside a document's reference fields, from their books.
struct TNameFill {
    const char* Handler;
    const char* Book;
    std::vector<std::pair<const char*, const char*>> Columns; // book column → field
};

const TNameFill kNameFills[] = {
    {"DocIstName", "SpDocIstCDS", {{"Name", "DocIst"}}},
    {"DocNaprName", "SpDocNaprCDS", {{"Name", "DocNapr"}, {"UseRegInfo", "UseRegInfo"}, {"WithTime", "WithTime"}}},
    {"DocTypeName", "SpDocTypeCDS", {{"Name", "DocType"}, {"UseItemNum", "UseItemNum"}}},
    {"DocHozVedName", "SpHozVedCDS", {{"Name", "HozVed"}}},
    {"DocChangeUserName", "rUsersCDS", {{"Name", "ChangeUser"}}},
    {"DocAddUserName", "rUsersCDS", {{"Name", "AddUser"}}},
};

template <size_t I> void FillDocName(TRuleEnvironment& AEnv, db::TField& AField)
{
    const TNameFill& n = kNameFills[I];
    db::TDataSet* book = AEnv.RefBook(L(n.Book));
    // a dataset that looks the names up itself (an auction's documents) is left to do so
    for (const auto& [column, field] : n.Columns)
        if (db::TField* f = AField.DataSet() ? AField.DataSet()->FindField(L(field)) : nullptr;
            f && f->FieldKind() != db::TFieldKind::fkLookup)
            AEnv.FillName(AField, book, L(column), L(field));
}

} // namespace

void RegisterDocumentRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("DocCDS_", deBeforePost, "DocCDS_BeforePost", &DocCDS_BeforePost);
    ARegistry.Own("DocCDS_", deAfterPost, "DocCDS_AfterPost", &DocCDS_AfterPost);
    ARegistry.Own("DocCDS_", deAfterScroll, "DocCDS_AfterScroll", &DocCDS_AfterScroll);
    ARegistry.Own("DocCDS_", deAfterDelete, "DocCDS_AfterDelete", &DocCDS_AfterDelete);
    ARegistry.Own("DocCDS_", deBeforeDelete, "DocCDS_BeforeDelete", &DocCDS_BeforeDelete);
    for (TDataSetEventKind e : {deBeforePost, deAfterPost, deBeforeDelete})
        ARegistry.On("_TransferGNGDocsCDS", e,
            e == deBeforePost      ? "DocCDS_BeforePost"
                : e == deAfterPost ? "DocCDS_AfterPost"
                                   : "DocCDS_BeforeDelete");
    ARegistry.On("_AuctionDocsCDS", deAfterScroll, "DocCDS_AfterScroll");
    ARegistry.Own("_FDocsCDS", deBeforePost, "_FDocsCDSBeforePost", &_FDocsCDSBeforePost);
    ARegistry.Own("_FDocsCDS", deAfterPost, "_FDocsCDSAfterPost", &_FDocsCDSAfterPost);

    ARegistry.FieldHandler(kNameFills[0].Handler, &FillDocName<0>);
    ARegistry.FieldHandler(kNameFills[1].Handler, &FillDocName<1>);
    ARegistry.FieldHandler(kNameFills[2].Handler, &FillDocName<2>);
    ARegistry.FieldHandler(kNameFills[3].Handler, &FillDocName<3>);
    ARegistry.FieldHandler(kNameFills[4].Handler, &FillDocName<4>);
    ARegistry.FieldHandler(kNameFills[5].Handler, &FillDocName<5>);
    for (const char* ds : {"DocCDS_", "_TransferGNGDocsCDS", "_AuctionDocsCDS"}) {
        ARegistry.OnChange(ds, "SpDocIst_ID", "DocIstName");
        ARegistry.OnChange(ds, "SpDocNapr_ID", "DocNaprName");
        ARegistry.OnChange(ds, "SpDocType_ID", "DocTypeName");
        ARegistry.OnChange(ds, "SpHozVed_ID", "DocHozVedName");
        ARegistry.OnChange(ds, "AddUser_ID", "DocAddUserName");
    }
    ARegistry.OnChange("DocCDS_", "User_ID", "DocChangeUserName");
}

} // namespace ormel::client::datasets
