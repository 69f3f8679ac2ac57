-- Most protocol lines name no contract (every document of an import, the runs' summary lines), and a
-- long run of empty keys makes each new one dear to add to the contract index: the index keeps only
-- the lines a contract's protocol is read by.
drop index uarprotocol_arenda_id;
create index uarprotocol_arenda_id on UArProtocol (Arenda_ID) where Arenda_ID is not null;
