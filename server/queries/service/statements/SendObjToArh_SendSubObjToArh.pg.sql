select SendSubObjToArh(:ID)
