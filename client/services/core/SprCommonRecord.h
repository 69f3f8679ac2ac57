#pragma once
// The choice record: what a reference-book or list window leaves of the row the user chose, read by
// the opener's caller right after the window closed.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/Variant.h"

#include <cstdint>

namespace ormel::client::services {

// An address as the choice record and a card's address sub-form keep it.
struct TAdrRec {
    int ID = 0;
    Variant AdrType, Area, Gorod, NP, PostIndex, Rai, Street, Dom, Litera, Korpus, Kv, AdrOther;
    bool IsChanged = false; // edited since the card was loaded
    Variant RegionID, RaionID, SelsovetID, PlanStructID;
    void Clear() { *this = TAdrRec(); }
};

struct tSprCommonRecord {
    bool Choose = false;
    int32_t ID = 0;
    Variant Main_ID, Parent_ID, NKar, State, NReestr, DReestr, UrFiz_ID, SpReestr_ID, SpPodreestr_ID, Land_ID, SpKBK_ID,
        SpKatZem_ID, FullName, Name, INN, SpOrgF_ID, SpVidSob_ID, Obj_ID, ArID, ArName, BalID, BalName, Build_ID;
    TAdrRec AdrRec;
    Variant BuildYear, KTerr, TotalS, DogNum, DogDat, SpArDogType_ID, SpUNPThreme_ID, ArSum, ArLgotSum, Kvartal, KNum, KNum2,
        KNum3, FullKNum, Kadastr, Dolja_Up, Dolja_Down, LNazn, LKNazn;
    Variant Other, Other1, Other2, Other3;
    Variant UNP_Ar, Val, IsSMBusiness, Descript, Code, BalCost, OstCost;
};

} // namespace ormel::client::services
