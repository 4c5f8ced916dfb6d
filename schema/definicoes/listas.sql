/* Lists handed to the report templates as one bound value: the entries one
   per line. A template matches its rows against the entries, so a value
   with a quote or a comma is just text and never part of a statement. */

set term ^ ;

/* The entries of a list, one per line (a carriage return before the line
   feed is dropped; empty lines are skipped), in the list's order. */
create or alter procedure SP_LISTA_TEXTOS (LISTA varchar(32000))
returns (VALOR varchar(100))
as
  declare variable INICIO integer = 1;
  declare variable FIM integer;
  declare variable TAMANHO integer;
begin
  if (LISTA is null) then exit;
  TAMANHO = char_length(LISTA);
  while (INICIO <= TAMANHO) do
  begin
    FIM = position(ascii_char(10), LISTA, INICIO);
    if (FIM = 0) then FIM = TAMANHO + 1;
    VALOR = substring(LISTA from INICIO for FIM - INICIO);
    if (right(VALOR, 1) = ascii_char(13)) then VALOR = substring(VALOR from 1 for char_length(VALOR) - 1);
    if (VALOR <> '') then suspend;
    INICIO = FIM + 1;
  end
end^

set term ; ^
