/*
 * Builds the land plot filter from tables: rows describe the criteria, groups describe the related
 * tables, and choose actions tie edits to reference books. The constructor hands the rows and
 * actions to the base window. BuildFilterProc then works in two passes: it first sorts each
 * criterion's condition into an accumulator named by the row's Acc, then appends the accumulators
 * to WhereFilterSQL through the groups with the same name. A row, its group and its choose action
 * are linked only by text, so an edit or accumulator renamed in one table must be renamed in the
 * others.
 */
#include "client/filters/objects/LandFilterForm.h"

#include "client/filters/objects/SharedCriteria.h"

#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/rights/RecordReestr.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ormel::client::filters::objects {

namespace {

// Takes UTF-8 text, which the Cyrillic literals need: "Другое" is 6 letters but 12 bytes, and a
// Latin-1 conversion would turn it into 12 wrong characters.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");
constexpr int kLandQueryKind = 3;

// clang-format off
// The window's criteria in their order: the shared rows in its words, then its own.
const TRows& CriteriaRows()
{
    // Built once, on the first call, and then returned by reference. Rows with the same Acc share
    // one accumulator: ZonaNameDBEdit and ZonaEdit both go to "zona". The window's own "На дату"
    // rows have an empty Acc because their date is not a condition by itself; a group names the
    // edit instead, as "area" names SOnDatEdit. "@fragments" and "@owners" have no edit: they mark
    // where BuildFilterProc collects the fragments and the owners, and without them those parts
    // would be left out.
    static const TRows rows = Concat<TCriterion>({
        Pick(kSharedRows, {"KodEdit", "NKarEdit", "StateEdit", "BaseDBEdit", "KvartalDBEdit", "KNumEdit", "KNumDatEdit", "FullKNumEdit", "KadastrEdit"}),
        TRows {
            {"Основные данные", "Общая площадь", "SEdit", TKind::Number, "SZEdit", TOps::NPlus, "Val", "Общая площадь", "area", "", 6, ""},
            {"Основные данные", "На дату", "SOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Основные данные", "Наим.коэф-та", "KoefNameDbEdit", TKind::Check, "", TOps::Eq, "SpKoef_ID", "Наим.коэф-та", "koef", "SpKoefCDS", 0, ""},
        },
        // the two register lists are filled by the window: its item's registers and their sub-registers
        Pick(kSharedRows, {"KoefEdit", "KoefOnDatEdit", "BegDatEdit", "EndDatEdit", "ReestrDbEdit", "NReestrEdit", "NReestrDateEdit", "NReestrOnDatEdit", "PodReestrDbEdit", "PodReestrOnDatEdit"}),
        TRows {
            {"Основные данные", "Категория земель", "KatZemDBEdit", TKind::Check, "KatZemZEdit", TOps::RPlus, "KatZem.SpKatZem_ID", "Категория земель", "katzem", "SpKatZemCDS", 0, ""},
            {"Основные данные", "На дату", "KatZemOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Другое", "ЖС", "", TKind::Flag, "JilStroyZedit", TOps::F, "Case $M.JilStroy When 'Y' Then 'Y' Else Null End", "ЖС", "W", "", 0, ""},
            {"Другое", "ИЖС", "", TKind::Flag, "IndJilStroyZedit", TOps::F, "Case $M.IndJilStroy When 'Y' Then 'Y' Else Null End", "ИЖС", "W", "", 0, ""},
        },
        Pick(kSharedRows, {"IsSMBusinessZedit", "IsNoRegZedit"}),
        TRows {
            {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@fragments"},
            {"Другое", "Целевое использование ЗУ", "DescriptEdit", TKind::Text, "DescriptZEdit", TOps::T, "$M.Descript", "Целевое использование ЗУ", "W", "", 0, ""},
        },
        Pick(kSharedRows, {"PrimEdit", "OtherInfoEdit", "CreateReasonDBEdit", "ArhReasonDBEdit", "CheckNameDBEdit", "CheckPrimDBEdit", "CostNameDbEdit", "CostEdit", "CostOnDatEdit", "CodeNameDbEdit", "CodeEdit", "CodeOnDatEdit"}),
        TRows {
            {"Типы использования|Типы использования", "Зона", "ZonaNameDBEdit", TKind::Check, "", TOps::Eq, "SpZona_ID", "Зона", "zona", "SpZonaCDS", 0, ""},
            {"Типы использования|Типы использования", "Коеф.Зоны", "ZonaEdit", TKind::Number, "ZonaZEdit", TOps::NPlus, "SpZonaK.Val", "Коеф.Зоны", "zona", "", 6, ""},
            {"Типы использования|Типы использования", "На дату", "ZonaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Типы использования|Типы использования", "Тип использования", "LNaznNameDBEdit", TKind::Check, "", TOps::Eq, "SpLNazn_ID", "Тип использования", "lnazn", "SpLNaznCDS", 0, "", "LNaznNameDBEditTree"},
            {"Типы использования|Типы использования", "Коеф.типа использования", "LNaznEdit", TKind::Number, "LNaznZEdit", TOps::NPlus, "SpLNaznK.Val", "Коеф.типа использования", "lnazn", "", 6, ""},
            {"Типы использования|Типы использования", "Примечание", "LNaznPrimEdit", TKind::Text, "LNaznPrimZEdit", TOps::T, "LNazn.Prim", "Примечание", "lnazn", "", 0, ""},
            {"Типы использования|Типы использования", "Общее назначение", "LComNaznDBEdit", TKind::Check, "LComNaznZEdit", TOps::RPlus, "SpLComNazn_ID", "Общее назначение", "lnazn", "SpLComNaznCDS", 0, "", "LComNaznDBEditTree"},
            {"Типы использования|Типы использования", "Тип.исп. по обл.клас.", "LOblNaznDBEdit", TKind::Check, "LOblNaznZEdit", TOps::RPlus, "SpLOblNazn_ID", "Тип.исп. по обл.клас.", "lnazn", "SpLOblNaznCDS", 0, "", "LOblNaznDBEditTree"},
            {"Типы использования|Типы использования", "На дату", "LNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Типы использования|Типы использования", "Кадастровый тип использования", "LKNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLKNazn_ID", "Кадастровый тип использования", "lknazn", "SpLKNaznCDS", 0, ""},
            {"Типы использования|Типы использования", "Тип использования для баз.САП", "LZNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNazn_ID", "Тип использования для баз.САП", "lzn", "SpLZNaznCDS", 0, ""},
            {"Типы использования|Типы использования", "Зональная Баз.САП", "LZNaznEdit", TKind::Number, "LZNaznZEdit", TOps::NPlus, "dbo.LGetZonaNaznVal(Zona.SpZona_ID, LNazn.SpLZNazn_ID, dbo.GetTekDate())", "Зональная Баз.САП", "lzn", "", 6, ""},
            {"Типы использования|Типы использования", "На дату", "LZNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Типы использования|Типы использования", "Тип использования для ставок земельного налога", "LZNaznNlgNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNaznNlg_ID", "Тип использования для ставок земельного налога", "lznnlg", "SpLZNaznNlgCDS", 0, ""},
            {"Типы использования|Типы использования", "Ставка зем. налога", "LZNaznNlgEdit", TKind::Number, "LZNaznNlgZEdit", TOps::NPlus, "dbo.LGetZonaNaznNlgVal(Zona.SpZona_ID, LNazn.SpLZNaznNlg_ID, dbo.GetTekDate())", "Ставка зем. налога", "lznnlg", "", 6, ""},
            {"Типы использования|Типы использования", "На дату", "LZNaznNlgOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Типы использования|Типы использования", "Показатель среднего уровня КС", "LZNazn1NameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNazn1_ID", "Показатель среднего уровня КС", "lzn1", "SpLZNazn1CDS", 0, ""},
            {"Типы использования|Типы использования", "Средний уровень КС", "LZNazn1Edit", TKind::Number, "LZNazn1ZEdit", TOps::NPlus, "dbo.LGetZonaNazn1Val(Zona.SpZona_ID, LNazn.SpLZNazn1_ID, dbo.GetTekDate())", "Средний уровень КС", "lzn1", "", 6, ""},
            {"Типы использования|Типы использования", "На дату", "LZNazn1OnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Типы использования|Типы использования", "Кадастровая оценка", "LKNaznEdit", TKind::Number, "LKNaznZEdit", TOps::NPlus, "SpKvartalNaznK.Val", "Кадастровая оценка", "lknazn", "", 6, ""},
            {"Типы использования|Типы использования", "На дату", "LKNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
        },
        Pick(kSharedRows, {"PictDatEdit", "PictDescEdit", "FileNameEdit", "FilePrimEdit", "SubjTypeDBEdit", "OwnerKodEdit", "VidSobDBEdit", "HozVedDBEdit", "OwnerPrimEdit", "OwnerSubjEdit", "OwnerINNEdit", "OwnerBegDatEdit1", "OwnerBegDatEdit2", "OwnerEndDatEdit1", "OwnerEndDatEdit2", "SubjOnDatEdit"}),
        TRows {
            {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@owners"},
        },
        Pick(kSharedRows, {"MassOperProtocolEdit", "MassOperNameEdit", "MassOperDatEdit", "MassOperDat2Edit", "MassOperResultEdit", "MassOperPrimEdit"}),
    });
    return rows;
}

// Choices have no column, caption or accumulator in the window's own rows, so the criterion loop
// has nothing to add for them. Their conditions are made by separate calls in BuildFilterProc,
// which find the choice by its name, as JoinFlag does with IsExistsAppartEdit.
const TRows& ChoiceRows()
{
    static const TRows rows = Concat<TCriterion>({
        Pick(kSharedChoices, {"CheckNameZEdit", "FotoZEdit", "FileZedit", "KaznaZEdit", "KaznaOnDatEdit", "IsExistsSubObj"}),
        TRows {
            {"Другое|Признаки участка", "Занят объектами недвижимости", "IsExistsAppartEdit", TKind::Choice, "", TOps::Y, "", "", ""},
        },
        Pick(kSharedChoices, {"IsNPObjEdit", "ArendaZEdit", "ArendaOnDatEdit", "IskZEdit"}),
        TRows {
            {"Земельный контроль", "Проверка на дату", "MZKZEdit", TKind::Choice, "", TOps::P, "", "", ""},
            {"Земельный контроль", "На дату", "MZKOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
        },
    });
    return rows;
}


// Pairs a use row with the zone row of the same Key_ID that is valid today and has no ArObj_ID.
// Empty dates count as 19000101 and 20790101, so a zone without dates is valid on any day between
// them. The outer join keeps uses that have no zone. The rate criteria need this join because
// their columns pass Zona.SpZona_ID to the rate functions. BuildFilterProc also compares group
// tables with this text to find the ones to replace.
#define ZONE_JOIN "LNazn Left Outer Join Zona on Zona.Key_ID = LNazn.Key_ID and Zona.ArObj_ID is null and dbo.GetTekDate() between IsNull(Zona.BegDat,'19000101') and IsNull(Zona.EndDat,'20790101')"
// Differs from ZONE_JOIN in one condition: the zone must have the same ArObj_ID as the use row. A
// use row whose ArObj_ID is null therefore gets no zone here, since null equals nothing in SQL.
#define ZONE_JOIN_SUB "LNazn Left Outer Join Zona on Zona.Key_ID = LNazn.Key_ID and LNazn.ArObj_ID=Zona.ArObj_ID and dbo.GetTekDate() between IsNull(Zona.BegDat,'19000101') and IsNull(Zona.EndDat,'20790101')"

// Groups placed ahead of the owners' conditions. Each entry starts with the accumulator it takes,
// then the table it searches. "area" searches LKoef, the same table as "koef" in
// GroupsAfterOwners, but with its own accumulator and date edit, so the area and the coefficient
// are filtered as separate groups with separate dates.
const TGroups& GroupsBeforeOwners()
{
    static const TGroups groups = Concat<TExistsGroup>({
        PickGroups({"nreestr", "podreestr"}),
        TGroups {
            {"katzem", "KatZem", "", "Key_ID", "", "", "", "KatZemOnDatEdit", "KatZemZEdit", "KatZem"},
        },
        PickGroups({"@adr", "@docs", "@com", "@classification"}),
        TGroups {
            {"@dates", "Dates", "", "Key_ID", "", "", "", "", "", ""},
        },
        PickGroups({"@changes", "@useroper", "cost", "checks", "code", "@kazna"}),
        TGroups {
            {"area", "LKoef", "", "Key_ID", "", "", "", "SOnDatEdit", "SZEdit", "Общая площадь"},
        },
    });
    return groups;
}

// Groups placed after the owners' conditions. The table text has to join every alias that the
// criteria of its accumulator use: "zona" joins SpZonaK for SpZonaK.Val, and "lknazn" reaches
// SpKvartalNaznK.Val through the plot's quarter and the cadastral use type. A new criterion on
// another table needs its join added here.
const TGroups& GroupsAfterOwners()
{
    static const TGroups groups = Concat<TExistsGroup>({
        TGroups {
            {"zona", "Zona Left Outer Join SpZonaK On Zona.SpZona_ID=SpZonaK.Sp_ID", "", "Key_ID", "SpZonaK", "Zona.ArObj_ID=arObj.ID", "", "ZonaOnDatEdit", "ZonaZEdit", "Зона", true},
            {"koef", "LKoef", "", "Key_ID", "", "", "", "KoefOnDatEdit", "KoefZEdit", "Коэффициент"},
        },
        PickGroups({"pict", "files"}),
        TGroups {
            {"lnazn", "LNazn Left Outer Join SpLNaznK On LNazn.SpLNazn_ID=SpLNaznK.Sp_ID", "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LNaznOnDatEdit", "LNaznZEdit", "Общее использование", true},
            {"lknazn", "LNazn Left Outer Join SpKvartalNazn  Left Outer Join SpKvartalNaznK On SpKvartalNaznK.Sp_ID=SpKvartalNazn.ID On SpKvartalNazn.SpKvartal_ID=$M.SpKvartal_ID And SpKvartalNazn.SpLKNazn_ID=LNazn.SpLKNazn_ID", "", "Key_ID", "SpKvartalNaznK", "LNazn.ArObj_ID=arObj.ID", "", "LKNaznOnDatEdit", "LKNaznZEdit", "Кадастровая оценка", true},
            {"lzn", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNaznOnDatEdit", "LZNaznZEdit", "Зональная баз.САП", true},
            {"lznnlg", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNaznNlgOnDatEdit", "LZNaznNlgZEdit", "Ставка земельного налога", true},
            {"lzn1", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNazn1OnDatEdit", "LZNazn1ZEdit", "Показатель среднего уровня КС", true},
        },
    });
    return groups;
}

// Ties an edit to the reference book it chooses from. The second field must repeat an edit name
// from CriteriaRows, for example "ZonaNameDBEdit" for the book SpZona. Shared actions are picked
// by edit name, and an unknown name throws when the table is first built.
const TChooses& ChooseActions()
{
    static const TChooses actions = Concat<TChooseAction>({
        PickChoose({"KvartalDBEdit"}),
        TChooses {
            {"actZona", "ZonaNameDBEdit", TChoose::BookK, "SpZona", "Классификатор зон градостроительной ценности"},
            {"actKoef", "KoefNameDbEdit", TChoose::BookKC3, "SpKoef", "Справочник коэффициентов уровня объекта", "Litera|S|Литера", 2},
        },
        PickChoose({"SubjTypeDBEdit", "OwnerSubjEdit", "OwnerKodEdit", "VidSobDBEdit", "HozVedDBEdit"}),
        TChooses {
            {"actDescript", "DescriptEdit", TChoose::Book, "SpDescript", "Классификатор шаблонов целевого/разрешенного использования ЗУ"},
            {"actLNazn", "LNaznNameDBEdit", TChoose::BookK, "SpLNazn", "Классификатор типов использования (коэффициентов кратности) ЗУ"},
            {"actLComNazn", "LComNaznDBEdit", TChoose::Book, "SpLComNazn", "Классификатор типов использований (общих назначений) ЗУ"},
            {"actLOblNazn", "LOblNaznDBEdit", TChoose::Book, "SpLOblNazn", "Классификатор типов использований ЗУ (по региональной/областной классификации)"},
            {"actLKNazn", "LKNaznNameDBEdit", TChoose::Book, "SpLKNazn", "Классификатор типов использований ЗУ для кадастровой оценки"},
            {"actLZNazn", "LZNaznNameDBEdit", TChoose::Book, "SpLZNazn", "Классификатор типов использований ЗУ для зональных базовых САП"},
            {"actLZNaznNlg", "LZNaznNlgNameDBEdit", TChoose::Book, "SpLZNaznNlg", "Классификатор типов использований ЗУ для зональных ставок земельного налога"},
            {"actLZNazn1", "LZNazn1NameDBEdit", TChoose::Book, "SpLZNazn1", "Классификатор показателей среднего уровня КС"},
        },
        PickChoose({"OtherInfoEdit", "CostNameDbEdit", "CodeNameDbEdit", "CreateReasonDBEdit", "ArhReasonDBEdit", "CheckNameDBEdit", "MassOperProtocolEdit"}),
    });
    return actions;
}
// clang-format on

} // namespace

TLandFilterFrm::TLandFilterFrm(QWidget* AParent)
    : TObjectFilterWindow(
        "LandFilterFrm", U("Параметры фильтрации земельных участков, долей ЗУ"), kLandQueryKind, "Land", AParent)
{
    // The page names are also keys. The rows name their page in the first field, before the bar if
    // there is one, and PageChanged and PrepareForm look pages up by the same text, so a renamed
    // page must be changed in all these places.
    MakeCriteria({"Основные данные", "Документы и комиссии", "Субъекты права", "Типы использования", "Договоры", "Аукционы",
                     "Иски", "Земельный контроль", "Другое", "Другое 2"},
        CriteriaRows(), ChoiceRows());
    AddContractsSpecial(
        U("Построить особые условия фильтрации договоров"), QStringLiteral("TLArendaFilterFrm"), QStringLiteral("sLArenda"));
    // The item name "sMZK" is given again to ControlBlock in BuildFilterProc, and the two must
    // stay equal.
    AddControlSpecial(QStringLiteral("MZK"), "Земельный контроль", U("земельному контролю"), QStringLiteral("sMZK"));
    // The technical indicators are chosen at the level held in FCodeKind. The lambda keeps this,
    // not the number, so it uses the value at the moment of choosing, including one that
    // PrepareForm reads later. Other edits keep the level of their own action.
    Chooser.Before = [this](const TChooseAction& A, TChooseArgs& AArgs) {
        if (QLatin1String(A.Edit) == QLatin1String("CodeNameDbEdit"))
            AArgs.Level = FCodeKind;
    };
    // Holds the edit's own list to the same kind as the chooser above, so both ways of picking an
    // indicator offer the same level.
    Criteria.ListAccept[QStringLiteral("CodeNameDbEdit")] = [this](db::TDataSet& ADs) { return OfLevel(ADs, FCodeKind); };
    FinishCriteria(ChooseActions());
    // A virtual call inside a constructor runs this class's version, even when a derived class
    // overrides it. It comes after FinishCriteria because it works on pages and labels that must
    // already exist.
    PrepareForm();
    resize(900, 640);
}

bool TLandFilterFrm::Init(int RM)
{
    return InitOnItem(RM);
}

void TLandFilterFrm::PrepareForm()
{
    PrepareCommon();
    // The caption and the kind are read only when services are present, so the window can also be
    // constructed without them. An exception from the read ends here and the rest of the
    // preparation still runs, with the caption and kind as they then stand.
    if (services::HasServices()) {
        try {
            ReadItemCaptionAndKind(FCodeKind);
        } catch (const std::exception&) {
        }
    }
    // The label is looked up by object name, and nothing is set when the window has none.
    if (auto* l = findChild<QLabel*>(QStringLiteral("NReestrLabel")))
        l->setText(NReestrCaption);
    SetPageVisible(U("Земельный контроль"), ControlEnabled());
}

void TLandFilterFrm::PageChanged(QWidget* APage)
{
    TObjectFilterWindow::PageChanged(APage);
    // The null test must stay first, since PageName is called on the page. The fragments below
    // belong to the page "Другое" and are made when it is opened, not when the window is
    // constructed.
    if (!APage || PageName(APage) != U("Другое"))
        return;
    try {
        // Guards Init as well as creation, so coming back to the page does not initialise an
        // existing classification fragment again.
        if (!FilterClassificationFrm) {
            MakeFragment(FilterClassificationFrm, FragmentHost("Другое", U("Классификация")));
            FilterClassificationFrm->Init(ReestrMenuItem, false);
        }
        MakeFragment(FilterDatesFrm, FragmentHost("Другое", U("События")));
    } catch (const std::exception&) {
    }
}

void TLandFilterFrm::ClearFilterEdits(bool FullClear)
{
    // The base clears first; the presets below have to follow it, or the clearing would remove
    // them. When PartialClear returns false, the edits stay as the base left them.
    TObjectFilterWindow::ClearFilterEdits(FullClear);
    if (!PartialClear(FullClear))
        return;
    // a partial clearing asks for the plots not in the archive
    PresetNotArchived();
    PresetUserBase("LandFilterByUserBase");
}

bool TLandFilterFrm::BuildFilterProc(TFilterType Mode)
{
    // A refusal from StartBuild ends the build before any accumulator is filled.
    if (!StartBuild())
        return false;
    TAccumulators acc = StartAccumulators();
    // First pass: conditions are only collected here, and nothing is appended to WhereFilterSQL by
    // this loop itself. Example: SEdit has Acc "area", so its condition goes to acc["area"], and
    // the "area" group later places it over LKoef with the date from SOnDatEdit.
    for (const TCriterion& r : Criteria.Rows()) {
        const QString a = QString::fromLatin1(r.Acc);
        // The "massoper" rows are left to AppendMassOperAndClaims below; adding them here too
        // would handle them twice.
        if (a.isEmpty() || a == QLatin1String("massoper"))
            continue;
        if (a == QLatin1String("@fragments")) {
            // Every name listed here needs a place later: "@auction" is taken by AppendAuction,
            // the others by entries in GroupsBeforeOwners.
            BuildFragments(acc, {"@adr", "@auction", "@docs", "@dates", "@classification", "@com", "@changes", "@useroper"});
            continue;
        }
        if (a == QLatin1String("@owners")) {
            BuildOwnerParts(acc[QStringLiteral("owners")]);
            continue;
        }
        AddCriterion(r, acc[a]);
    }
    // land control, then the contracts block
    const QString mzk
        = ControlBlock(QStringLiteral("MZK"), "sMZK", U("Земельный контроль"), U("Особые условия на земельный контроль"));
    const QString arenda = ContractsBlock("LArenda", U("Особые условия на объект аренды"));
    // Second pass: StartWhere begins the text, so it has to run before the calls that append to
    // it. The two special blocks are already built as separate strings and are joined further
    // down, the contracts after the auctions and land control last.
    StartWhere(acc);
    AppendMassOperAndClaims(acc[QStringLiteral("massoper")], WhereFilterSQL);
    AppendGroups(GroupsBeforeOwners(), acc);
    AppendOwners(acc);
    // Returning false leaves the group to AppendGroups; returning true says it has been appended
    // here. Only with ForArenda set, the groups whose table text equals ZONE_JOIN, which are
    // "lzn", "lznnlg" and "lzn1", are appended with ZONE_JOIN_SUB instead. QLatin1String compares
    // the characters, not the pointers, so separate copies of the literal still match.
    AppendGroups(GroupsAfterOwners(), acc, [this](const TExistsGroup& AGroup, QString& AInner) {
        if (!ForArenda || QLatin1String(AGroup.Table) != QLatin1String(ZONE_JOIN))
            return false;
        // Works on a copy because the group belongs to a static table that later builds use again.
        TExistsGroup sub = AGroup;
        sub.Table = ZONE_JOIN_SUB;
        AppendGroup(sub, AInner, WhereFilterSQL);
        return true;
    });
    AppendAuction(acc);
    Join(WhereFilterSQL, arenda);
    JoinSubObjectsFlag("Land");
    // The two texts are opposites, one for plots that have a row in Appart and one for plots that
    // have none. A change to the subquery must be made in both.
    JoinFlag(WhereFilterSQL, "IsExistsAppartEdit",
        U("exists(select ID from Appart where Land_ID = m.ID) /*Занят объектами недвижимости*/"),
        U("not exists(select ID from Appart where Land_ID = m.ID) /*Не занят объектами недвижимости*/"));
    JoinTaxPotentialFlag("LArenda", "SpLArDogType_ID", 155);
    Join(WhereFilterSQL, mzk);
    return FinishBuild(Mode, QStringLiteral("Land"));
}

QString TLandFilterFrm::QuickFilterInfo() const
{
    // Fixed help text that does not drive the search: when the quick search fields change, this
    // list has to be changed by hand.
    return U("Поиск ведется по полям:\n\n"
             "Группа \"Основной адрес\": регион, населенный пункт/город, населенный пункт города, улица, дом, литера, "
             "корпус, адресный ориентир.\n\n"
             "Группа \"Основные данные\": код, кадастровый номер, реестровый номер, разрешенное использование, площадь, "
             "наименование, полное наименование и ИНН балансодержателя и арендатора.\n\n"
             "Поиск учитывает историю реестровых номеров. Критерии поиска разделяются пробелами и запятыми, порядок их "
             "указания значения не имеет.");
}

ORMEL_REGISTER_WINDOW(TLandFilterFrm, &TLandFilterFrm::Init);

} // namespace ormel::client::filters::objects
