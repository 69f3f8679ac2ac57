/*
 * Works out, from one input record, which editors of a contract card can be edited, which buttons
 * and actions are enabled and whether the AutoSumBtn button shows. The results are maps keyed by
 * object name; no widget is touched here. ComputeArCardStates first settles whether the mode and
 * the main right allow editing, then fills the maps through LandEditors for a land card or through
 * its own rows for a lease card. The name lists give whole groups the same flag, and single rules
 * set or narrow the rest. The button rules shared by both cards come last because they read flags
 * set earlier, so rows must not be reordered freely.
 */
#include "client/leases/ArCardStates.h"

#include <algorithm>
#include <iterator>

namespace ormel::client::leases {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. StateDBLEdit, EndDatDBEdit, FactEndDatDBEdit, UNPThremeDBLEdit and the two contract
// number editors are left out because each has a rule of its own. Some names that are listed, such
// as UstRegNumDBEdit, are narrowed after the list is applied.
const QStringList& ArCardContractEditors()
{
    static const QStringList l = {QStringLiteral("zStateDBLEdit"), QStringLiteral("ArDogTypeDBLEdit"),
        QStringLiteral("KBKDBLEdit"), QStringLiteral("zKBKDBLEdit"), QStringLiteral("ArTypeDBLEdit"),
        QStringLiteral("ArFormDBLEdit"), QStringLiteral("NaprDbLEdit"), QStringLiteral("NaznDBLEdit"),
        QStringLiteral("NaznDBLEditTree"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UstRegNumDBEdit"),
        QStringLiteral("UstRegDatDBEdit"), QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("YearsDBEdit"),
        QStringLiteral("BegDatDBEdit"), QStringLiteral("PlanEndDatDBEdit"), QStringLiteral("CreateDatDBEdit"),
        QStringLiteral("KuratorDBLEdit"), QStringLiteral("StrahDatDBEdit"), QStringLiteral("TehDatDBEdit"),
        QStringLiteral("DescriptDBEdit"), QStringLiteral("OsobDBEdit"), QStringLiteral("EndReasonDBEdit"),
        QStringLiteral("PrimDBEdit"), QStringLiteral("ArDatSumDBEdit"), QStringLiteral("zDogDatDBEdit"),
        QStringLiteral("zUstRegNumDBEdit"), QStringLiteral("zUstRegDatDBEdit"), QStringLiteral("zDeliveryDatDBEdit"),
        QStringLiteral("zYearsDBEdit"), QStringLiteral("zBegDatDBEdit"), QStringLiteral("zPlanEndDatDBEdit"),
        QStringLiteral("zEndDatDBEdit"), QStringLiteral("zCreateDatDBEdit"), QStringLiteral("zIPNameDBEdit"),
        QStringLiteral("zOsobDBEdit"), QStringLiteral("zEndReasonDBEdit"), QStringLiteral("zPrimDbEdit"),
        QStringLiteral("ArBegDatSumDbEdit"), QStringLiteral("ArEndDatSumDBEdit")};
    return l;
}

// These names take the plain edit flag and no later row changes it, so npUstRegNumDBEdit does not
// depend on the right to state 21 as UstRegNumDBEdit does.
const QStringList& ArCardPageEditors()
{
    static const QStringList l = {QStringLiteral("ArhReasonDBLEdit"), QStringLiteral("BMSumEdit"), QStringLiteral("BMSumDatEdit"),
        QStringLiteral("FullBegSumDBEdit"), QStringLiteral("FullSumBegDatDBEdit"), QStringLiteral("FullSumEndDatDBEdit"),
        QStringLiteral("FullBegTextSumDBEdit"), QStringLiteral("BegMomentDBLEdit"), QStringLiteral("npStateDBLEdit"),
        QStringLiteral("npUstRegNumDBEdit"), QStringLiteral("npUstRegDatDBEdit"), QStringLiteral("npDogNum"),
        QStringLiteral("npDogDat"), QStringLiteral("npBegDatDBEdit"), QStringLiteral("npEndDatDBEdit"),
        QStringLiteral("npDescriptDBEdit"), QStringLiteral("npPrimDBEdit"), QStringLiteral("npArtypeDBLEdit"),
        QStringLiteral("npArhReasonDBLEdit"), QStringLiteral("npEndReasonDBEdit"), QStringLiteral("npCreateDatDBEdit"),
        QStringLiteral("npVidSobDBLEdit"), QStringLiteral("npHozVedDBLEdit")};
    return l;
}

// Actions and buttons stand together here because both go into the Enabled map, unlike the editor
// lists, which fill Editable.
const QStringList& ArCardEditActions()
{
    static const QStringList l = {QStringLiteral("actDescript"), QStringLiteral("actOsob"), QStringLiteral("actEndReason"),
        QStringLiteral("actPrim"), QStringLiteral("actzOsob"), QStringLiteral("actzEndReason"), QStringLiteral("actzPrim"),
        QStringLiteral("actnpDescript"), QStringLiteral("actnpPrim"), QStringLiteral("actArhReason"),
        QStringLiteral("actnpSprVidSob"), QStringLiteral("actnpSprHozVed"), QStringLiteral("actSpArType"),
        QStringLiteral("actSpArForm"), QStringLiteral("actSpNapr"), QStringLiteral("actSpNazn"), QStringLiteral("actBegMoment"),
        QStringLiteral("DelDogNumBtn"), QStringLiteral("FullBegSumCalcBtn"), QStringLiteral("FullBegSumClearBtn")};
    return l;
}

// UstRegNumDBEdit, DeliveryDatDBEdit and the z twins of five date and number editors are absent:
// LandEditors sets them one by one. A name added here gets the plain edit flag unless a later line
// there overwrites it.
const QStringList& LArCardContractEditors()
{
    // the kind and type editors are the shared card's ArDogTypeDBLEdit and ArTypeDBLEdit, the tax-potential
    // type npArtypeDBLEdit, under the land card's names
    static const QStringList l
        = {QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"), QStringLiteral("DogRegDatDBEdit"),
            QStringLiteral("NachPerBegDatDBEdit"), QStringLiteral("BegDatDBEdit"), QStringLiteral("PlanEndDatDBEdit"),
            QStringLiteral("YearsDBEdit"), QStringLiteral("CreateDatDBEdit"), QStringLiteral("DescriptDBEdit"),
            QStringLiteral("OsobDBEdit"), QStringLiteral("LimitationDBEdit"), QStringLiteral("EndReasonDBEdit"),
            QStringLiteral("PrimDBEdit"), QStringLiteral("ArDatSumDBEdit"), QStringLiteral("ArBegDatSumDbEdit"),
            QStringLiteral("ArEndDatSumDBEdit"), QStringLiteral("FullBegSumDBEdit"), QStringLiteral("FullSumBegDatDBEdit"),
            QStringLiteral("FullSumEndDatDBEdit"), QStringLiteral("FullBegTextSumDBEdit"), QStringLiteral("LBegMomentDBLEdit"),
            QStringLiteral("LArDogTypeDBLEdit"), QStringLiteral("LArTypeDBLEdit"), QStringLiteral("KBKDBLEdit"),
            QStringLiteral("UstRegDatDBEdit"), QStringLiteral("KuratorDBLEdit"), QStringLiteral("ArhReasonDBLEdit"),
            // the tax-potential and pledge pages
            QStringLiteral("npStateDBLEdit"), QStringLiteral("npUstRegNumDBEdit"), QStringLiteral("npUstRegDatDBEdit"),
            QStringLiteral("npDogNum"), QStringLiteral("npDogDat"), QStringLiteral("npBegDatDBEdit"),
            QStringLiteral("npEndDatDBEdit"), QStringLiteral("npDescriptDBEdit"), QStringLiteral("npPrimDBEdit"),
            QStringLiteral("npLArTypeDBLEdit"), QStringLiteral("npArhReasonDBLEdit"), QStringLiteral("npEndReasonDBEdit"),
            QStringLiteral("npCreateDatDBEdit"), QStringLiteral("npVidSobDBLEdit"), QStringLiteral("npHozVedDBLEdit"),
            QStringLiteral("zStateDBLEdit"), QStringLiteral("zKBKDBLEdit"), QStringLiteral("zYearsDBEdit"),
            QStringLiteral("zBegDatDBEdit"), QStringLiteral("zPlanEndDatDBEdit"), QStringLiteral("zIPNameDBEdit"),
            QStringLiteral("zOsobDBEdit"), QStringLiteral("zEndReasonDBEdit"), QStringLiteral("zPrimDbEdit")};
    return l;
}

// ArCalcSumBtn and ArInDogSumBtn belong in this list because the shared part of
// ComputeArCardStates gives them a starting flag for the lease card alone.
const QStringList& LArCardEditActions()
{
    static const QStringList l = {QStringLiteral("DelDogNumBtn"), QStringLiteral("AutoProlongCB"), QStringLiteral("actEndReason"),
        QStringLiteral("actOsob"), QStringLiteral("actDescript"), QStringLiteral("actLimitation"), QStringLiteral("actPrim"),
        QStringLiteral("actnpSprVidSob"), QStringLiteral("actnpSprHozVed"), QStringLiteral("actArhReason"),
        QStringLiteral("ArCalcSumBtn"), QStringLiteral("ArInDogSumBtn"), QStringLiteral("FullBegSumCalcBtn"),
        QStringLiteral("FullBegSumClearBtn"), QStringLiteral("actLBegMoment")};
    return l;
}

namespace {

// The land-lease card's editors: each of its own rule, the pledge page's dates taking the main page's.
void LandEditors(const TArCardStateInput& AIn, bool ACan, const std::function<bool(int)>& AMayState, TArCardStates& AOut)
{
    auto& e = AOut.Editable;
    // Either the edit flag or the right to change the state is enough, but a lock overrules both:
    // with Mode 2, ACan false and MayChangeState true the editor is open, and Locked closes it.
    e[QStringLiteral("StateDBLEdit")] = AIn.Mode != 1 && AIn.Mode != 7 && (ACan || AIn.MayChangeState) && !AIn.Locked;
    // Just one of the two dates needs the right to state 3. With ArchiveOnFactEnd true and that
    // right refused, EndDatDBEdit stays open and FactEndDatDBEdit is closed; with it false they
    // swap.
    e[QStringLiteral("EndDatDBEdit")] = ACan && !AIn.Locked && (AIn.ArchiveOnFactEnd || AMayState(3));
    e[QStringLiteral("FactEndDatDBEdit")] = ACan && !AIn.Locked && (!AIn.ArchiveOnFactEnd || AMayState(3));
    for (const QString& n : LArCardContractEditors())
        e[n] = ACan;
    e[QStringLiteral("UNPThremeDBLEdit")] = ACan && !AIn.HasParent;
    e[QStringLiteral("DogNumDbEdit")] = ACan && !AIn.HasCategoryNumber;
    e[QStringLiteral("zDogNumDbEdit")] = e[QStringLiteral("DogNumDbEdit")];
    // The right to state 21 binds the registration number but not its date: UstRegDatDBEdit keeps
    // the plain flag from the list.
    e[QStringLiteral("UstRegNumDBEdit")] = ACan && AMayState(21);
    e[QStringLiteral("DeliveryDatDBEdit")] = ACan && AMayState(2);
    const std::pair<const char*, const char*> twins[]
        = {{"zEndDatDBEdit", "EndDatDBEdit"}, {"zDogDatDBEdit", "DogDatDBEdit"}, {"zUstRegDatDBEdit", "UstRegDatDBEdit"},
            {"zUstRegNumDBEdit", "UstRegNumDBEdit"}, {"zDeliveryDatDBEdit", "DeliveryDatDBEdit"}};
    // Runs after the main editors have their final flags. Copied earlier, a twin would take the
    // default false that operator[] inserts for a name not yet set.
    for (const auto& [twin, main] : twins)
        e[QString::fromLatin1(twin)] = e[QString::fromLatin1(main)];
    for (const QString& n : LArCardEditActions())
        AOut.Enabled[n] = ACan;
}

} // namespace

// Starts from empty maps on each call, so a name that no rule reaches has no entry in the result.
// The input is not changed, and the rights are asked through its two callbacks.
TArCardStates ComputeArCardStates(const TArCardStateInput& AIn)
{
    TArCardStates r;
    // Modes 1 and 7 are the viewing modes; any other value counts as editing.
    const bool view = AIn.Mode == 1 || AIn.Mode == 7;
    // An empty callback counts as a refusal instead of being called, which would throw.
    // LandEditors is handed this wrapper, so it needs no check of its own.
    const auto mayState = [&](int AState) { return AIn.MayState && AIn.MayState(AState); };
    const auto right = [&](int AMode) { return AIn.Right && AIn.Right(AMode); };
    r.CanEditMode = !view && AIn.MainEditRight;
    const bool can = r.CanEditMode;
    auto& e = r.Editable;
    if (AIn.LandCard)
        LandEditors(AIn, can, mayState, r);
    else {
        // the rows in the order they are applied: a later row reads what an earlier one left
        e[QStringLiteral("StateDBLEdit")] = !view && (can || AIn.MayChangeState) && !AIn.Locked;
        e[QStringLiteral("EndDatDBEdit")] = can && !AIn.Locked;
        e[QStringLiteral("FactEndDatDBEdit")] = can && !AIn.Locked;
        for (const QString& n : ArCardContractEditors())
            e[n] = can;
        // Without SumsInForm these four names get no entry at all, which is not the same as an
        // entry of false.
        if (AIn.SumsInForm)
            for (const char* n : {"ArSumDBEdit", "ArLgotSumDBEdit", "ArTextSumDbEdit", "ArSTextSumDbEdit"})
                e[QString::fromLatin1(n)] = can;
        e[QStringLiteral("UNPThremeDBLEdit")] = can && !AIn.HasParent;
        e[QStringLiteral("DogNumDbEdit")] = can && !AIn.HasCategoryNumber;
        e[QStringLiteral("zDogNumDbEdit")] = e[QStringLiteral("DogNumDbEdit")];
        for (const QString& n : ArCardPageEditors())
            e[n] = can;
        // registration and signing follow the right to the state they lead to
        const bool reg = e[QStringLiteral("UstRegNumDBEdit")] && mayState(21);
        // Number and date share one flag here, on both pages, while the land card ties just the
        // number to state 21.
        for (const char* n : {"UstRegNumDBEdit", "zUstRegNumDBEdit", "UstRegDatDBEdit", "zUstRegDatDBEdit"})
            e[QString::fromLatin1(n)] = reg;
        // Reads the flag the contract list left, so it has to come after that loop and before the
        // two writes below.
        const bool signing = e[QStringLiteral("DeliveryDatDBEdit")] && mayState(2);
        e[QStringLiteral("DeliveryDatDBEdit")] = signing;
        e[QStringLiteral("zDeliveryDatDBEdit")] = signing;

        // the number and date of a main contract are changed only by who may make it actual (or while it is
        // a reference one)
        if (!AIn.IsDopSogl && AIn.ActualArDogOnEditDogInfo) {
            // The number editor's flag already includes HasCategoryNumber, so a category number
            // closes the two date editors as well. In State 4 with no category number all four
            // follow the edit flag without asking for state 2; in State 1 the right to state 2 is
            // needed too.
            const bool number = e[QStringLiteral("DogNumDbEdit")] && (AIn.State == 4 || mayState(2));
            for (const char* n : {"DogNumDbEdit", "zDogNumDbEdit", "DogDatDBEdit", "zDogDatDBEdit"})
                e[QString::fromLatin1(n)] = number;
        }
        // the date that sends the contract to the archive needs the right to archive
        if (AIn.ArchiveOnFactEnd) {
            const bool fact = e[QStringLiteral("FactEndDatDBEdit")] && mayState(3);
            e[QStringLiteral("FactEndDatDBEdit")] = fact;
            // The twin zEndDatDBEdit follows whichever date archives the contract:
            // FactEndDatDBEdit here, EndDatDBEdit in the other branch. Both branches replace the
            // plain flag it had from the contract list, so a lock reaches it too.
            e[QStringLiteral("zEndDatDBEdit")] = fact;
        } else {
            const bool end = e[QStringLiteral("EndDatDBEdit")] && mayState(3);
            e[QStringLiteral("EndDatDBEdit")] = end;
            e[QStringLiteral("zEndDatDBEdit")] = end;
        }

        for (const QString& n : ArCardEditActions())
            r.Enabled[n] = can;
    }

    auto& b = r.Enabled;
    // the planned-sum buttons: the land card's follow its edit flag, the lease card's its mode, and the
    // base-month buttons the lease card's
    if (!AIn.LandCard)
        for (const char* n : {"ArCalcSumBtn", "ArInDogSumBtn", "BMSumCalcBtn", "BMSumInDocBtn"})
            b[QString::fromLatin1(n)] = !view;
    // nothing to move the sum into without the list
    b[QStringLiteral("ArInDogSumBtn")] = b.value(QStringLiteral("ArInDogSumBtn")) && AIn.SumListShown;
    // the run over all periods: not where the sums are typed by hand, not for the listed registers, not on a
    // pledge card; the lease card's only where the sums of one block may overlap
    static const int kNoAutoSum[] = {130, 131, 132, 133, 135, 139, 143, 162, 163, 169, 178, 179, 182, 183, 184, 186, 188, 189};
    const bool listed = std::find(std::begin(kNoAutoSum), std::end(kNoAutoSum), AIn.Reestr) != std::end(kNoAutoSum);
    // With Reestr 140, no typed sums and no pledge, a land card shows the button, but a lease card
    // does so just when CanCrossArSum is set. Reestr 135 is listed and hides it on both.
    r.Visible[QStringLiteral("AutoSumBtn")] = !AIn.SumsInForm && !listed && !AIn.Pledge && (AIn.LandCard || AIn.CanCrossArSum);
    // Must follow the narrowing of ArInDogSumBtn: with SumListShown false that flag is false, and
    // the run over all periods is disabled with it.
    b[QStringLiteral("AutoSumBtn")] = b.value(QStringLiteral("ArCalcSumBtn")) && b.value(QStringLiteral("ArInDogSumBtn"));

    // Unlike EditBtn and AddBtn, deletion does not start from the viewing mode, so the mode has no
    // say in it.
    b[QStringLiteral("DelBtn")] = AIn.CanEditCard;
    b[QStringLiteral("EditBtn")] = view;
    b[QStringLiteral("PrintBtn")] = view;
    b[QStringLiteral("AddBtn")] = view && AIn.CanEditCard;
    // The right to change the state opens editing even when right 2 is refused, since StateDBLEdit
    // can then still be used.
    b[QStringLiteral("EditBtn")] = b[QStringLiteral("EditBtn")] && !AIn.Closed && (AIn.MayChangeState || right(2));
    b[QStringLiteral("AddBtn")] = b[QStringLiteral("AddBtn")] && !AIn.Closed && right(3);
    // Copied after AddBtn has been narrowed, so both ways of adding obey the same closed check and
    // right 3.
    b[QStringLiteral("AddAsBtn")] = b[QStringLiteral("AddBtn")];
    b[QStringLiteral("DelBtn")] = b[QStringLiteral("DelBtn")] && !AIn.Closed && right(5);
    // Closed is not asked here, so a closed card can still be printed while viewing, given right
    // 6.
    b[QStringLiteral("PrintBtn")] = b[QStringLiteral("PrintBtn")] && right(6);
    // SaveBtn and CancelBtn are the opposite of the viewing mode, so they are not enabled together
    // with EditBtn, AddBtn or PrintBtn.
    b[QStringLiteral("SaveBtn")] = !view;
    b[QStringLiteral("CancelBtn")] = !view;
    return r;
}

} // namespace ormel::client::leases
