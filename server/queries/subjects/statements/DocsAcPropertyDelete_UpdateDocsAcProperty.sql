Update DocsAcProperty Set IsDel='Y' Where ID = :ID
