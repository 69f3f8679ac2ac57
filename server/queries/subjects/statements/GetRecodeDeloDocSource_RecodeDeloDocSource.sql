select isNull(OLVDocS_ID, -1) as ID from RecodeDeloDocSource where DELODocS_ID = :ID
