// The captions of the fields most lists and queries share, for a result that brings none of its own.
#include "shared/catalogue/Catalogue.h"

namespace ormel::client::datasets {

namespace {

// One field name with its caption. The two texts are decoded differently: Field is compared as
// Latin-1, so it has to stay plain ASCII, while Caption is read as UTF-8.
struct TCaptionRow {
    const char* Field;
    const char* Caption; // UTF-8
};

// clang-format off
constexpr TCaptionRow kCaptions[] = {
    {"ID", "Код"}, {"Name", "Наименование"}, {"FullName", "Полное наименование"}, {"Prim", "Примечание"},
    {"DogNum", "Номер договора"}, {"DogDat", "Дата договора"}, {"BegDat", "Дата начала"}, {"EndDat", "Дата окончания"},
    {"PlanEndDat", "Плановая дата окончания"}, {"Dolg_Prim", "Примечание к задолженности"}, {"Dolg_Dat", "Дата задолженности"},
    {"IsDolg", "Задолженность"}, {"ArSum", "Сумма арендной платы"}, {"ArName", "Арендатор"}, {"BalName", "Балансодержатель"},
    {"INN", "ИНН"}, {"KPP", "КПП"}, {"OGRN", "ОГРН"}, {"NReestr", "Реестровый номер"}, {"DReestr", "Дата включения в реестр"},
    {"Reestr", "Реестр"}, {"State", "Состояние"}, {"S", "Площадь"}, {"Gorod", "Населенный пункт"}, {"Street", "Улица"},
    {"Dom", "Дом"}, {"Kv", "Кв."}, {"Litera", "Литера"}, {"Kadastr", "Кадастровый номер"}, {"FullKNum", "Кадастровый номер"},
    {"Summa", "Сумма"}, {"Dat", "Дата"}, {"God", "Год"}, {"Period", "Период"}, {"Tel", "Телефон"}, {"EMail", "Эл. почта"},
    {"AddDat", "Добавлено"}, {"ChangeDat", "Дата изменения"}, {"KBK", "КБК"}, {"OKTMO", "ОКТМО"}, {"Nazn", "Назначение"},
};
// clang-format on

} // namespace

// Walks the table from the top and returns the first row whose whole name matches, letter case
// ignored: "fullknum" finds "FullKNum" and gives "Кадастровый номер", while "KNum" alone finds
// nothing. Of two rows with one name the later would never be reached.
QString FieldCaption(const QString& AField)
{
    for (const TCaptionRow& r : kCaptions)
        if (AField.compare(QLatin1String(r.Field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(r.Caption);
    // An empty text tells the caller that the table has no caption for this name.
    return {};
}

} // namespace ormel::client::datasets
