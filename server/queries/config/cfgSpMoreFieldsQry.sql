Select ID, cfgSpQueryName_ID, coreSpDataType_ID, coreSpColumnKind_ID, Caption, FieldText, JoinText, Prim, Precision, Size, WorkName, Visible, LastAccess From cfg.SpMoreFields Order By ID
