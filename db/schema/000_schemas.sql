-- The schemas of the register and the journal of the scripts that built this database.
create schema if not exists public;
create schema if not exists design;
create schema if not exists cfg;
create schema if not exists gen;
create schema if not exists fias;
create schema if not exists core;

-- One row per applied script, written by the loader in the same transaction as the script.
create table core.DBScriptsApplied (
  FileName     text primary key,
  Checksum     text not null,
  AppliedAt    timestamptz not null default clock_timestamp(),
  BuildVersion text not null
);
