delete from design.PageLayouts where Reestr_ID = :ID
