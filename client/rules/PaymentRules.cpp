// Accrual and payment operations, payment documents and their notices, import schemes, and the
// contributions to capital repair.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// Spaces count as content here, because the text is not trimmed. Checks that must refuse a blank
// entry, such as the notice number or the house, trim the text themselves.
bool Empty(const db::TDataSet& ADataSet, const char* AField)
{
    return FieldNull(ADataSet, AField) || FieldText(ADataSet, AField).isEmpty();
}

// 0 or empty.
bool NoID(const db::TDataSet& ADataSet, const char* AField)
{
    // A column the dataset lacks gives the same answer as a null or a 0, so a caller cannot tell a
    // missing field from an unfilled one.
    const db::TField* f = ADataSet.FindField(L(AField));
    return !f || f->IsNull() || f->AsInteger() == 0;
}

// A missing column is skipped silently, which lets one handler serve datasets with different
// columns. The value is written without looking at the old one, so a caller that wants no needless
// change has to compare first.
void SetIfPresent(db::TDataSet& ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet.FindField(L(AField)))
        f->SetValue(AValue);
}

// A row without its key cannot be saved, whatever posted it.
void RefuseWithoutID(const db::TDataSet& ADataSet)
{
    // No window is passed, because this runs ahead of any test for an open form. It uses NoID, so
    // an ID of 0 is refused as well as a null one.
    if (NoID(ADataSet, "ID"))
        Refuse(nullptr, dmkWarning,
            Text("Ошибка изменения данных. Идентификатор не указан.\r\nИзменение в текущей записи не может быть "
                 "сохранено в базе. Рекомендуется отменить последнее выполненное действие\r\nОбратитесь к "
                 "администратору.\r\nПросим сообщить последовательность действий, которая привела к данной "
                 "ситуации."),
            nullptr);
}

// The operation type's row of the type book, by its id; null when the book or the row is not there.
const db::TDataSet* OperationType(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    // The lookup moves the cursor of the type book, and the result is that book itself, standing
    // on the found row. Read what is needed from it before anything locates in SpUNPTypeCDS again.
    db::TDataSet* types = AEnv.RefBook(L("SpUNPTypeCDS"));
    const int id = FieldInt(ADataSet, "SpUNPType_ID");
    if (!types || !types->Active() || id == 0)
        return nullptr;
    return types->Locate(L("ID"), Variant(int32_t(id))) ? types : nullptr;
}

// Registers whose accruals need no period.
bool AccrualWithoutPeriod(int AReestr)
{
    // With register 131 an accrual is accepted without SpPeriod_ID and God, while a register
    // outside this list must have both. UNachPlatCDS_BeforePost also skips the question about a
    // missing contract for these registers.
    for (int r : {131, 132, 162, 169, 178, 179, 184, 188})
        if (r == AReestr)
            return true;
    return false;
}

// The warning question: "Отмена" focuses the editor and stops the post.
void AskOrStop(TRuleEnvironment& AEnv, IOwningWindow* AWindow, const QString& AText, const char* AEditor)
{
    // A consent returns to the caller, and the checks that follow still run. So one post may put
    // several questions in turn.
    if (AEnv.AskContinue(AText))
        return;
    // The window is dereferenced when an editor is named, so a caller that passes an editor must
    // also pass a window.
    if (AEditor)
        AWindow->FocusEditor(L(AEditor));
    Abort();
}

// The row of a reference book of the module whose ID is the value; null when the book or the row
// is not there.
const db::TDataSet* BookRow(TRuleEnvironment& AEnv, const char* ABook, int32_t AID)
{
    // As with OperationType, the result is the shared book with its cursor moved to the row. It
    // holds until the next lookup in the same book.
    db::TDataSet* book = AEnv.RefBook(L(ABook));
    if (!book || !book->Active() || AID == 0)
        return nullptr;
    // An ID with no row gives null and no message, so each caller decides what an unknown ID
    // means: the payment number check takes the sign as 0, and the accounting check lets the row
    // pass.
    return book->Locate(L("ID"), Variant(AID)) ? book : nullptr;
}

// The checks of the accruals form on a row the user entered, in their order; the form's own
// routines and the registers' services come through the window and the environment.
void UNachPlatCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // This stands before the gate and before the test for a user-log row, so it also covers posts
    // made with no form open and rows of UserLogsCDS.
    RefuseWithoutID(ADataSet);
    // UserLogsCDS is registered with this same handler. The absence of the operation type column
    // is how its rows are told apart, and the operation checks below do not apply to them.
    if (!ADataSet.FindField(L("SpUNPType_ID"))) // a user-log row
        return;
    Gated(GateWindow(AEnv.Windows, L("Tek_UNachPlatFrm"), ADataSet), [&](IOwningWindow* w) {
        // The cast gives null when the window is not an accruals form. The checks that need the
        // form test this pointer, and the others run without it.
        auto* form = dynamic_cast<IAccrualsWindow*>(w);
        if (FieldNull(ADataSet, "SpUNPType_ID"))
            Refuse(w, dmkWarning, Text("Тип операции обязательно должен быть указан!"), "UNPTypeDBLEdit");
        const int32_t typeID = FieldInt(ADataSet, "SpUNPType_ID");
        // The row is read again further down for NeedDocsID and the kind, so the cursor of the
        // type book has to stay where it is until then. The BookRow calls below go to other books.
        const db::TDataSet* type = OperationType(AEnv, ADataSet);
        // the type's accounting transaction; a book without the column tells nothing of it
        const db::TField* transField = type ? type->FindField(L("buhSpTrans_ID")) : nullptr;
        // Two cases are kept apart: a book without the column leaves transField null, and a column
        // with nothing in it leaves only buhTrans empty. The accounting check below refuses the
        // second case and ignores the first.
        const Variant buhTrans = transField ? transField->Value() : Variant();
        // The document is demanded when the type's row was found and says "Y". With the type
        // missing from the book, the operation passes without a document.
        if (NoID(ADataSet, "Docs_ID") && type && FieldText(*type, "NeedDocsID") == QLatin1String("Y"))
            Refuse(w, dmkWarning,
                Text("Не указан документ-основание!\r\n\r\nВ соответствии с настройками системы для данного типа операции "
                     "указание документа является обязательным"),
                "DocEdit");
        if (FieldNull(ADataSet, "Subj_ID"))
            Refuse(w, dmkWarning, Text("Субъект обязательно должен быть указан!"), nullptr);
        if (FieldNull(ADataSet, "Summa"))
            Refuse(w, dmkWarning, Text("Сумма обязательно должна быть указана!"), "SummaDBEdit");
        // The balance check and the debt check further down read Dat without testing for null, so
        // this refusal has to stay ahead of them. The same holds for Summa above.
        if (FieldNull(ADataSet, "Dat"))
            Refuse(w, dmkWarning, Text("Срок исполнения обязательно должен быть указан!"), "DatDBEdit");
        // A state of 0 counts as not given, unlike the fields above, where null alone is refused.
        if (NoID(ADataSet, "SpUNPState_ID"))
            Refuse(w, dmkWarning, Text("Не указано состояние операции!"), "UNPStateDbLEdit");
        const int32_t reestr = FieldInt(ADataSet, "SpUNPReestr_ID");
        const int32_t state = FieldInt(ADataSet, "SpUNPState_ID");
        if (form) {
            // The form keeps the answer, and UNPAr() is read on the next line and again in the
            // contract question for accruals. It must be set before both, or they would work with
            // the answer for an earlier row.
            form->SetUNPAr(AEnv.IsUNPReestrByDog(reestr, form->CardDataSet()));
            // State 2 is the one the messages below call АКТУАЛЬНЫЙ. In a register kept by
            // contract, such an operation is refused without a contract, while other states may be
            // saved without one.
            if (form->UNPAr() && FieldInt(ADataSet, "Arenda_ID") == 0 && state == 2)
                Refuse(w, dmkWarning,
                    Text("Состояние операции ") + FieldText(ADataSet, "UNPState").toUpper()
                        + Text(" подразумевает наличие ссылки на договор для данной операции!"),
                    "UNPStateDbLEdit");
        }
        // This is a question and not a refusal, so the user may save a write-off without a claim.
        // The row is looked at first, and the constant and the type's sign are asked for when the
        // claim is missing.
        if (FieldNull(ADataSet, "Isk_ID") && AEnv.Constant(L("CheckIskInSpis")) == QLatin1String("Y")
            && AEnv.IsUNPTypeSumSignNegative(typeID))
            AskOrStop(AEnv, w, Text("Списание подразумевает наличие ссылки на иск!"), "Isk_DeloNumEdit");
        // The type book has precedence over the row's own copy of the kind, which serves when the
        // type is not found. The kind picks the checks below: 1 is an accrual, 2 a payment, and 20
        // a balance.
        const int kind = type ? FieldInt(*type, "SpMainNPType_ID") : FieldInt(ADataSet, "SpMainNPType_ID");
        // values the form does not show for this kind are not kept
        if (form && !form->PeriodPanelVisible(kind, typeID)) {
            // The clearing comes before the checks for a required period, so those checks see the
            // emptied fields and not values left over from another kind.
            SetIfPresent(ADataSet, "SpPeriod_ID", Variant());
            SetIfPresent(ADataSet, "God", Variant());
        }
        // An accrual needs both the period and the year. Both refusals lead to the same editor,
        // PeriodDBLEdit.
        if (kind == 1 && !AccrualWithoutPeriod(reestr)) {
            if (FieldNull(ADataSet, "SpPeriod_ID"))
                Refuse(w, dmkWarning, Text("Период начисления обязательно должен быть указан!"), "PeriodDBLEdit");
            if (FieldNull(ADataSet, "God"))
                Refuse(w, dmkWarning, Text("Год начисления обязательно должен быть указан!"), "PeriodDBLEdit");
            // Asked when the register is not kept by contract. For one that is, the refusal above
            // has already dealt with state 2, and the other states pass without a question.
            if (form && !form->UNPAr() && FieldNull(ADataSet, "Arenda_ID"))
                AskOrStop(AEnv, w, Text("Не указан договор для начисления!!!"), "ArendaIDDBEdit");
        }
        if (kind == 2) {
            // A reversal, marked "Y" in IsStorn, may go without a number. For other payments the
            // question depends on the sign of the accounting transaction and on a constant.
            if (Empty(ADataSet, "PlatNum") && FieldText(ADataSet, "IsStorn") != QLatin1String("Y")) {
                const db::TDataSet* trans
                    = buhTrans.IsEmptyOrNull() ? nullptr : BookRow(AEnv, "buhSpTransCDS", buhTrans.AsInteger());
                // Without a transaction, or with one missing from the book, the sign is 0 and the
                // question is put. A sign of -1 suppresses it, as does "Y" in NoCheckNeedPlatNum.
                const int sign = trans ? FieldInt(*trans, "SumSign") : 0;
                const QString noCheck = AEnv.Constant(L("NoCheckNeedPlatNum"));
                if (sign != -1 && noCheck != QLatin1String("Y"))
                    AskOrStop(AEnv, w, Text("Номер платежного документа не указан!"), "PlatNumDBEdit");
            }
            // a payment is manual exactly when no payment document holds it
            const bool linked = !FieldNull(ADataSet, "UPPJournal_ID");
            // The flag is written when it contradicts the link. A payment with no document and an
            // empty flag becomes "Y", and a linked one marked "Y" becomes "N". A linked payment
            // whose flag is empty or "N" is left as it is.
            const QString manual = FieldText(ADataSet, "IsManual");
            if (!linked && manual != QLatin1String("Y"))
                SetIfPresent(ADataSet, "IsManual", Variant("Y"));
            else if (linked && manual == QLatin1String("Y"))
                SetIfPresent(ADataSet, "IsManual", Variant("N"));
        }
        // Type 13 is exempt. For the others the form decides whether the code is required and
        // supplies the label that begins the message.
        if (form && typeID != 13 && form->WithKBK() && NoID(ADataSet, "SpKBK_ID"))
            Refuse(w, dmkError, form->KBKLabel() + Text(" не указан!"), "KBKDBLEdit");
        // A balance takes this branch whatever its state, so the accounting check in the other
        // branch does not apply to it. State 2 is accepted when the register allows it or when the
        // form accepts the date.
        if (kind == 20) {
            if (form && state == 2 && !AEnv.UNPReestrCanActualSaldo(reestr)
                && !form->CheckSaldoDat(ADataSet.FieldByName(L("Dat")).AsDateTime()))
                Refuse(w, dmkError, Text("Состояние АКТУАЛЬНЫЙ может быть установлено только для начальных сальдо"),
                    "UNPStateDbLEdit");
        } else if (state == 2 && transField && buhTrans.IsEmptyOrNull()) {
            // Reached when the type has the transaction column but nothing in it. The register
            // decides: "Y" in BuhEnabled refuses state 2, while another value or a register
            // missing from the book lets the row pass.
            const db::TDataSet* book = BookRow(AEnv, "SpUNPReestrCDS", reestr);
            if (book && FieldText(*book, "BuhEnabled") == QLatin1String("Y"))
                Refuse(w, dmkError,
                    Text("Для данной операции не определена корреспонденция счетов (проводка) бюджетного учета.\r\nИзмените "
                         "состояние операции на любое, отличное от АКТУАЛЬНЫЙ, либо обратитесь к администратору системы "
                         "для настройки блока бюджетного учета"),
                    "UNPStateDbLEdit");
        }
        // a negative accrual writes off a debt, so there must be one the day before
        if ((kind == 1 || kind == 5) && typeID != 7 && ADataSet.FieldByName(L("Summa")).AsFloat() < -0.0001) {
            // The whole day number less one: for an operation dated 10 March the debt is taken as
            // of 9 March.
            const TDateTime before(double(ADataSet.FieldByName(L("Dat")).AsDateTime().DayNumber() - 1));
            // The debt is asked for the same register, subject, contract, budget code and type as
            // the row, so a debt under another contract is not what this write-off is measured
            // against.
            const double debt = AEnv.DolgOnDat(reestr, FieldInt(ADataSet, "Subj_ID"), FieldInt(ADataSet, "Arenda_ID"), before,
                FieldInt(ADataSet, "SpKBK_ID"), typeID);
            // The margin of 0.0001 absorbs rounding in the floating sums, so a debt of 0.00005
            // counts as none. The test is for the existence of a debt and does not compare its
            // size with the write-off.
            if (debt < 0.0001)
                AskOrStop(AEnv, w,
                    Text("Невозможно указать отрицательное начисление (списание), если задолженность отсутствует."),
                    "SummaDBEdit");
        }
    });
}

// Raises the form's mark of a newly added row. UNachPlatCDS_AfterPost takes it down once the row
// is saved.
void UNachPlatCDS_AfterInsert(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (auto* form = dynamic_cast<IAccrualsWindow*>(GateWindow(AEnv.Windows, L("Tek_UNachPlatFrm"), ADataSet, true, false)))
        form->SetAfterAppend(true);
}

// The commands depend on the current row, so they are worked out again each time the cursor moves.
void UNachPlatCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_UNachPlatFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

// After an operation is saved: the card refreshed for a new identifier, the penalties to recalculate,
// and the question whether the administration of the receipts is done.
void UNachPlatCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Rows of the user log come through here too and have no operation to follow up.
    if (!ADataSet.FindField(L("SpUNPType_ID")))
        return;
    auto* form = dynamic_cast<IAccrualsWindow*>(GateWindow(AEnv.Windows, L("Tek_UNachPlatFrm"), ADataSet));
    if (!form)
        return;
    // The row is already saved at this point, so a failure in the steps below ends them without
    // being reported as a failed save.
    Swallowed([&] {
        const db::TDataSet* type = OperationType(AEnv, ADataSet);
        const int kind = type ? FieldInt(*type, "SpMainNPType_ID") : FieldInt(ADataSet, "SpMainNPType_ID");
        // Accruals, kinds 1 and 5, that were saved with no identifier mark the card for a refresh.
        // With a UIN already in the row the card is left alone.
        if ((kind == 1 || kind == 5) && Empty(ADataSet, "UIN"))
            form->SetNeedRefreshCard(true);
        // The penalty check runs while the mark of a new row is still up, and the mark is cleared
        // right after it. Keep this order when adding steps.
        form->CheckNeedRecalcPenja();
        form->SetAfterAppend(false);
        if (!form->DoneUNachPlatOpen())
            return;
        // When the state of several operations is changed together, the question is put for the
        // first saved row and the later ones return here. The mark is set before asking, so an
        // answer of "no" also holds for the rest.
        if (form->MultiChangingState()) {
            if (form->MultiChangingStateAsked())
                return;
            form->SetMultiChangingStateAsked(true);
        }
        if (AEnv.AskYesNo(Text("Установить признак \"Администрирование поступлений проведено\"?")))
            AEnv.MarkDoneUNachPlat(true, form->CheckDataSet(), form->CardDataSet());
    });
}

// The identifier journal shows the fixed values of the state payment system's export.
void UINCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Values and names are matched by position, so the order of the list below must follow that of
    // the array, and a fifth name would read past its end. The index moves on even when a column
    // is missing, which keeps the remaining pairs aligned.
    const std::array<QString, 4> values = AEnv.UINJournalConstFields();
    int i = 0;
    for (const char* name : {"SokrFedKazna", "GISGMP_TOFK", "GISGMP_FOName", "GISGMP_LSvFO"})
        SetIfPresent(ADataSet, name, Variant(values[i++]));
}

// The grid's year and period of an operation row: the year of the row, else of its date; the period
// of an accrual (of a payment too when the constant says so, and of the kinds 10 and 11), else the
// month or quarter of its date by the period's type, named by the period book. Computed for every row
// of a list: the fields are found once a call, and the book is asked through its kept index, whose
// cursor a grid or an editor bound to the book may be showing.
void GridYearAndPeriod(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        const db::TField* dat = ADataSet.FindField(QLatin1StringView("Dat"));
        const bool hasDat = dat && !dat->IsNull();
        // A year of 0 counts as empty. A row with God 2021 and a date in 2022 shows 2021, and with
        // God empty it shows 2022. With neither a year nor a date the field is not set.
        if (db::TField* god = ADataSet.FindField(QLatin1StringView("GodGrid"))) {
            if (const int year = FieldInt(ADataSet, "God"); year != 0)
                god->SetAsInteger(year);
            else if (hasDat)
                god->SetAsInteger(dat->AsDateTime().ToQDate().year());
        }
        db::TField* period = ADataSet.FindField(QLatin1StringView("PeriodGrid"));
        if (!period)
            return;
        const int kind = FieldInt(ADataSet, "SpMainNPType_ID");
        const db::TField* unpType = ADataSet.FindField(QLatin1StringView("SpUNPType_ID"));
        // Operations carry SpUNPType_ID, and contributions, which share this routine, carry
        // krSpNPType_ID. The second is consulted when the first column is absent, not when it is
        // merely null.
        const int type = unpType ? (unpType->IsNull() ? 0 : unpType->AsInteger()) : FieldInt(ADataSet, "krSpNPType_ID");
        const bool ownPeriod
            = kind == 1 || (kind == 2 && AEnv.Constant(L("ShowPeriodForPlat")) == QLatin1String("Y")) || type == 10 || type == 11;
        // A row entitled to its own period but without one goes on to the calculation from the
        // date.
        if (ownPeriod && FieldInt(ADataSet, "SpPeriod_ID") != 0) {
            period->SetAsString(FieldText(ADataSet, "Period"));
            return;
        }
        const int periodType = FieldInt(ADataSet, "SpPeriodType_ID");
        if (!hasDat || periodType == 0)
            return;
        const int month = dat->AsDateTime().ToQDate().month();
        // Type 1 takes the month itself. Type 2 takes the first month of the quarter by integer
        // division: August gives (8 - 1) / 3 * 3 + 1 = 7, and December gives 10. Other types give
        // 0, and then the book is not asked and the field stays unset.
        const int begMes = periodType == 1 ? month : periodType == 2 ? (month - 1) / 3 * 3 + 1 : 0;
        db::TDataSet* periods = begMes ? AEnv.RefBook(L("SpPeriodCDS")) : nullptr;
        QString name;
        if (periods && BookTextByPair(*periods, "SpPeriodType_ID", periodType, "BegMes", begMes, "Name", name))
            period->SetAsString(name);
    });
}

void UNachPlatCDS_CalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    GridYearAndPeriod(AEnv, ADataSet);
}

// A run for one contract or subject is individual, any other a mass run.
void UPlatOperCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    if (!ADataSet.FindField(L("IsIndividual")))
        return;
    // Either reference is enough. Null and 0 both count as absent, so a row with Subj_ID 0 and
    // Arenda_ID 15 is individual.
    const bool individual = FieldInt(ADataSet, "Subj_ID") != 0 || FieldInt(ADataSet, "Arenda_ID") != 0;
    SetIfPresent(ADataSet, "IsIndividual", Variant(individual ? Text("Индивидуальная") : Text("Массовая")));
}

// The part of a payment document not distributed yet.
void UPPJournalCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // A document of 1000 with 300 distributed shows 700. The result is written when all three
    // columns are present, since datasets of two journals come here.
    db::TField* o = ADataSet.FindField(L("OSumma"));
    const db::TField *s = ADataSet.FindField(L("Summa")), *p = ADataSet.FindField(L("PSumma"));
    if (o && s && p)
        o->SetAsFloat(s->AsFloat() - p->AsFloat());
}

void UNPThremeCDSBeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // Disabled controls mean the rows are being worked on in bulk, and the checks meant for a
    // user's entry are skipped.
    if (ADataSet.ControlsDisabled())
        return;
    if (NoID(ADataSet, "SpUNPThreme_ID"))
        Refuse(nullptr, dmkError, Text("Схема начисления обязательно должна быть указана!"), nullptr);
    RunCheckRows("UNPThremeCDS", ADataSet, nullptr);
}

// A posted row whose period overlaps another's goes back into edit.
void RefuseOverlap(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* AText)
{
    // The controls are tested first, so work in bulk also spares the search for overlaps. The
    // refusal comes after the post, which is why the row has to be reopened and not merely
    // stopped.
    if (!ADataSet.ControlsDisabled() && !AEnv.PeriodsApart(ADataSet, QString()))
        ReopeningRefusal(ADataSet, nullptr, Text(AText), nullptr);
}

void UNPThremeCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    RefuseOverlap(AEnv, ADataSet, "Обнаружено пересечение периодов действия схем начислений!");
}

void krObjCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    RefuseOverlap(AEnv, ADataSet, "Обнаружено пересечение периодов действия операторов взносов на капитальный ремонт!");
}

void UppJournalUvCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_UppJournalUvFrm"), ADataSet, false, false);
    if (!w)
        return;
    // The text is trimmed, so a number made of spaces is refused as well.
    if (FieldText(ADataSet, "NumUv").trimmed().isEmpty())
        Refuse(w, dmkError, Text("Не указан номер уведомления!"), "NumUvEdit");
    RunCheckRows("UppJournalUvCDS", ADataSet, w);
}

void FormulaImpCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The name is required while the formula window is there for this dataset. Posts without it
    // pass unchecked.
    if (GateWindow(AEnv.Windows, L("TFormulaFrm2"), ADataSet, false) && Empty(ADataSet, "Name"))
        Refuse(nullptr, dmkError, Text("Укажите название формулы!"), nullptr);
}

void krObjCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_krObjFrm"), ADataSet, false, false);
    if (w && FieldNull(ADataSet, "krSpSubj_ID"))
        Refuse(w, dmkError, Text("Оператор обязательно должен быть указан!"), "krSpSubjDBLEdit");
}

void krNachPlatCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Outside the gate, as for the operations: a contribution without its key is refused even when
    // its form is not open.
    RefuseWithoutID(ADataSet);
    Gated(GateWindow(AEnv.Windows, L("Tek_krNachPlatFrm"), ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("krNachPlatCDS_", ADataSet, w);
        // Kind 2, a payment, may be saved without a period. Other kinds need both the period and
        // the year.
        if (FieldInt(ADataSet, "SpMainNPType_ID") != 2) {
            if (FieldNull(ADataSet, "SpPeriod_ID"))
                Refuse(w, dmkWarning, Text("Период начисления обязательно должен быть указан!"), "PeriodDBLEdit");
            if (FieldNull(ADataSet, "God"))
                Refuse(w, dmkWarning, Text("Год начисления обязательно должен быть указан!"), "PeriodDBLEdit");
        }
    });
}

// The full contribution: the sum with its addition; then the grid's year and period.
void krNachPlatCDS_CalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // A missing or null part counts as 0, so a sum of 100 with no addition gives 100, and a row
    // with neither gives 0.
    if (db::TField* full = ADataSet.FindField(L("FullSumma"))) {
        const db::TField *s = ADataSet.FindField(L("Summa")), *a = ADataSet.FindField(L("AddSumma"));
        full->SetAsFloat((s && !s->IsNull() ? s->AsFloat() : 0.0) + (a && !a->IsNull() ? a->AsFloat() : 0.0));
    }
    GridYearAndPeriod(AEnv, ADataSet);
}

void krppJournalCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_krppJournalFrm"), ADataSet, false);
    if (!w)
        return;
    RunCheckRows("krppJournalCDS", ADataSet, w);
    // A null sum becomes 0 and falls to the next test, so an empty sum and a zero one get the same
    // message. A sum of -5 passes that test and is refused by the one after it.
    const double summa = FieldNull(ADataSet, "Summa") ? 0.0 : ADataSet.FieldByName(L("Summa")).AsFloat();
    if (summa > -0.00001 && summa < 0.00001)
        Refuse(w, dmkError, Text("Сумма обязательно должна быть указана!"), "SummaDBEdit");
    if (summa < 0)
        Refuse(w, dmkError, Text("Сумма Должна быть положительна!"), "SummaDBEdit");
    if (FieldNull(ADataSet, "Dat"))
        Refuse(w, dmkError, Text("Дата платежа должна быть указана!"), "DatDBEdit");
    if (Empty(ADataSet, "PlatNum"))
        Refuse(w, dmkError, Text("Номер платежного документа обязательно должен быть указан!"), "PlatNumDBEdit");
    if (FieldNull(ADataSet, "OnDat"))
        Refuse(w, dmkError, Text("Дата, на которую оплачивается задолженность по взносам, должна быть указана!"), "OnDatDBEdit");
}

// The address of a source document by reference: town, street and house.
void RefuseWithoutAddress(const db::TDataSet& ADataSet)
{
    // The parts are checked from the largest to the smallest, and the first one missing gives the
    // message. No window is passed, so no editor is named either.
    if (FieldNull(ADataSet, "SpGorod_ID"))
        Refuse(nullptr, dmkError, Text("Населенный пункт обязательно должен быть указан!"), nullptr);
    if (FieldNull(ADataSet, "SpStreet_ID"))
        Refuse(nullptr, dmkError, Text("Улица обязательно должна быть указана!"), nullptr);
    if (FieldText(ADataSet, "Dom").trimmed().isEmpty())
        Refuse(nullptr, dmkError, Text("Дом обязательно должен быть указан!"), nullptr);
}

void krSourceDocCDSBeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    if (ADataSet.ControlsDisabled())
        return;
    RefuseWithoutAddress(ADataSet);
    RunCheckRows("krSourceDocCDS", ADataSet, nullptr);
}

// A revision with a free address text needs no address by reference.
void krSourceDocRevisionCDSBeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    if (ADataSet.ControlsDisabled())
        return;
    // The table-driven checks run for each revision, with or without an address text. The address
    // by reference is demanded after them, when the text is empty or blank.
    RunCheckRows("krSourceDocRevisionCDS", ADataSet, nullptr);
    if (FieldText(ADataSet, "AdrStr").trimmed().isEmpty())
        RefuseWithoutAddress(ADataSet);
}

// An operation goes with the documents linked to it; a user-log row has none.
void UNachPlatCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (!ADataSet.FindField(L("SpUNPType_ID")))
        return;
    // The linked documents are found as the detail dataset that has this field. If there is none,
    // or it is closed or empty, the operation is deleted with nothing more to do.
    db::TDataSet* docs = AEnv.DetailWithField(ADataSet, L("UNachPlat_ID"));
    if (!docs || !docs->Active() || docs->IsEmpty())
        return;
    // A dataset of the base type can also hold back its events, so the handlers of the documents
    // do not run for each deleted row. For another type just the controls are switched off.
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(docs);
    base ? base->DisableControlsAndEvents() : docs->DisableControls();
    try {
        // Each pass deletes the first row, so the set shrinks until it is empty. The loop counts
        // on Delete either removing the row or throwing.
        while (!docs->IsEmpty()) {
            docs->First();
            docs->Delete();
        }
    } catch (...) {
        // The enabling call must match the one used above, and it is needed on this path too, or
        // the documents would stay frozen after a failed delete. Rethrowing keeps the failure from
        // passing for a finished cleanup.
        base ? base->EnableControlsAndEvents() : docs->EnableControls();
        throw;
    }
    base ? base->EnableControlsAndEvents() : docs->EnableControls();
}

void UPPJournalCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.RecNoFromID(ADataSet);
}

// The import-scheme window shows the scheme the list moved to.
void FormulaImpCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (IOwningWindow* w = GateWindow(AEnv.Windows, L("TFormulaFrm2"), ADataSet, false))
        Swallowed([&] { w->RefreshCommands(L("ReInitAllKoefData2")); });
}

void FormulaImpCDSBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

// A contribution row being added: the window knows until it is saved.
template <bool AAppending> void krNachPlatCDS_AfterAppend(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // One body serves two events: the instance with true runs after an insert and the one with
    // false after a post, so the window's value is up just while the new row is unsaved.
    if (IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_krNachPlatFrm"), ADataSet, true, false))
        w->SetValue(L("IsAfterAppend"), Variant(AAppending));
}

void krNachPlatCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_krNachPlatFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

void krppJournalCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_krppJournalFrm"), ADataSet, false),
        [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

} // namespace

// Own binds a handler to a dataset's event and gives it a name, and On attaches a handler to a
// further dataset by that name. A renamed handler must therefore be renamed in its On lines too.
void RegisterPaymentRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("UNachPlatCDS_", deBeforeDelete, "UNachPlatCDS_BeforeDelete", &UNachPlatCDS_BeforeDelete);
    // The user log shares the operations' handlers for deleting, posting, inserting and scrolling.
    // Those for deleting and posting recognise its rows by the missing SpUNPType_ID, so a new step
    // there belongs after that test.
    ARegistry.On("UserLogsCDS", deBeforeDelete, "UNachPlatCDS_BeforeDelete");
    ARegistry.Own("UPPJournalCDS", deBeforePost, "UPPJournalCDSBeforePost", &UPPJournalCDSBeforePost);
    ARegistry.Own("FormulaImpCDS", deAfterScroll, "FormulaImpCDSAfterScroll", &FormulaImpCDSAfterScroll);
    ARegistry.Own("FormulaImpCDS", deBeforeDelete, "FormulaImpCDSBeforeDelete", &FormulaImpCDSBeforeDelete);
    ARegistry.Own("krNachPlatCDS_", deAfterInsert, "krNachPlatCDS_AfterInsert", &krNachPlatCDS_AfterAppend<true>);
    ARegistry.Own("krNachPlatCDS_", deAfterPost, "krNachPlatCDS_AfterPost", &krNachPlatCDS_AfterAppend<false>);
    ARegistry.Own("krNachPlatCDS_", deAfterScroll, "krNachPlatCDS_AfterScroll", &krNachPlatCDS_AfterScroll);
    ARegistry.Own("krppJournalCDS", deAfterScroll, "krppJournalCDSAfterScroll", &krppJournalCDSAfterScroll);
    ARegistry.Own("UNachPlatCDS_", deBeforePost, "UNachPlatCDS_BeforePost", &UNachPlatCDS_BeforePost);
    ARegistry.On("UserLogsCDS", deBeforePost, "UNachPlatCDS_BeforePost");
    ARegistry.Own("UNachPlatCDS_", deAfterInsert, "UNachPlatCDS_AfterInsert", &UNachPlatCDS_AfterInsert);
    ARegistry.On("UserLogsCDS", deAfterInsert, "UNachPlatCDS_AfterInsert");
    ARegistry.Own("UNachPlatCDS_", deAfterPost, "UNachPlatCDS_AfterPost", &UNachPlatCDS_AfterPost);
    ARegistry.On("UserLogsCDS", deAfterPost, "UNachPlatCDS_AfterPost");
    ARegistry.Own("UNachPlatCDS_", deAfterScroll, "UNachPlatCDS_AfterScroll", &UNachPlatCDS_AfterScroll);
    ARegistry.On("UserLogsCDS", deAfterScroll, "UNachPlatCDS_AfterScroll");
    ARegistry.Own("UINCDS", deOnCalcFields, "UINCDSCalcFields", &UINCDSCalcFields);
    ARegistry.Own("UNachPlatCDS_", deOnCalcFields, "UNachPlatCDS_CalcFields", &UNachPlatCDS_CalcFields);
    ARegistry.Own("UPlatOperCDS", deOnCalcFields, "UPlatOperCDSCalcFields", &UPlatOperCDSCalcFields);
    // Both contribution run lists use the same calculation of individual and mass runs, so a
    // change to it shows in three lists.
    ARegistry.On("krPlatOperCDS", deOnCalcFields, "UPlatOperCDSCalcFields");
    ARegistry.On("krFixOperCDS", deOnCalcFields, "UPlatOperCDSCalcFields");
    ARegistry.Own("UPPJournalCDS", deOnCalcFields, "UPPJournalCDSCalcFields", &UPPJournalCDSCalcFields);
    // The contribution payment journal has its undistributed remainder worked out by the same
    // handler as UPPJournalCDS.
    ARegistry.On("krppJournalCDS", deOnCalcFields, "UPPJournalCDSCalcFields");
    ARegistry.Own("UNPThremeCDS", deBeforePost, "UNPThremeCDSBeforePost", &UNPThremeCDSBeforePost);
    ARegistry.Own("UppJournalUvCDS", deBeforePost, "UppJournalUvCDSBeforePost", &UppJournalUvCDSBeforePost);
    ARegistry.Own("FormulaImpCDS", deBeforePost, "FormulaImpCDSBeforePost", &FormulaImpCDSBeforePost);
    ARegistry.Own("krObjCDS_", deBeforePost, "krObjCDS_BeforePost", &krObjCDS_BeforePost);
    ARegistry.Own("UNPThremeCDS", deAfterPost, "UNPThremeCDSAfterPost", &UNPThremeCDSAfterPost);
    ARegistry.Own("krObjCDS_", deAfterPost, "krObjCDS_AfterPost", &krObjCDS_AfterPost);
    ARegistry.Own("krNachPlatCDS_", deBeforePost, "krNachPlatCDS_BeforePost", &krNachPlatCDS_BeforePost);
    ARegistry.Own("krNachPlatCDS_", deOnCalcFields, "krNachPlatCDS_CalcFields", &krNachPlatCDS_CalcFields);
    ARegistry.Own("krppJournalCDS", deBeforePost, "krppJournalCDSBeforePost", &krppJournalCDSBeforePost);
    ARegistry.Own("krSourceDocCDS", deBeforePost, "krSourceDocCDSBeforePost", &krSourceDocCDSBeforePost);
    ARegistry.Own("krSourceDocRevisionCDS", deBeforePost, "krSourceDocRevisionCDSBeforePost", &krSourceDocRevisionCDSBeforePost);
}

} // namespace ormel::client::datasets
