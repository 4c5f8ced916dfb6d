/* The movements of the sales' cash rows brought up to the rule of the
   definitions' VENDA_AVISTA_MOVCONTAS: a row whose method is not PIX counts
   whatever situation an earlier PIX charge left on it (such rows got no
   movement before), and a row is credited on its credit date (the sale's
   date plus its credit days) for what was kept less the card's
   administration fee (a card row was credited in full on the sale's date).
   Only a movement whose days, the one it has and the one it gets, are still
   open for its account and its responsible is written or moved: a closed
   day keeps the balance it was closed with. */
set term ^ ;
execute block as
declare variable V_NUMERO integer;
declare variable V_ITEM integer;
declare variable V_CONTA integer;
declare variable V_DATA date;
declare variable V_VALOR numeric(18,4);
declare variable V_RESPONSAVEL integer;
declare variable V_TIPO char(2);
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
declare variable V_NUMLANCTO integer;
declare variable V_DATA_ATUAL date;
declare variable V_VALOR_ATUAL numeric(18,4);
begin
  for select A.NUMERO, A.ITEM, A.CONTA, V.DATA + coalesce(A.DIAS_CREDITO, 0),
        coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)
          - round((coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0)) * coalesce(A.TAXA_ADM, 0) / 100, 2),
        coalesce(A.RESPONSAVEL, V.FUNCIONARIO), iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO,
        A.CENTRO_CUSTO
      from VENDA_AVISTA A
      inner join VENDAS V on (V.NUMERO = A.NUMERO)
      left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
      where V.TIPO = 'V' and A.CONTA is not null
        and (F.TIPO_NFCE is distinct from '17' or coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6))
      into :V_NUMERO, :V_ITEM, :V_CONTA, :V_DATA, :V_VALOR, :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO,
        :V_CENTRO_CUSTO
  do
  begin
    V_NUMLANCTO = null;
    V_DATA_ATUAL = null;
    select first 1 NUMLANCTO, DATA, VALOR from MOVCONTAS
    where NUMVENDA = :V_NUMERO and AVISTA_ITEM = :V_ITEM and TIPOLANCTO in ('VV', 'EN')
    into :V_NUMLANCTO, :V_DATA_ATUAL, :V_VALOR_ATUAL;
    if (not exists(select 1 from CAIXA K where K.CONTA = :V_CONTA and K.SITUACAO = 1
                   and K.DATA >= minvalue(:V_DATA, coalesce(:V_DATA_ATUAL, :V_DATA)))
        and not exists(select 1 from CAIXA_INDIVIDUAL K where K.CONTA = :V_CONTA and K.SITUACAO = 1
                       and K.RESPONSAVEL = :V_RESPONSAVEL
                       and K.DATA >= minvalue(:V_DATA, coalesce(:V_DATA_ATUAL, :V_DATA)))) then
    begin
      if (V_NUMLANCTO is null and V_VALOR <> 0) then
        insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
          DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
        values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :V_DATA, :V_CONTA, lpad(:V_NUMERO, 7, '0'),
          iif(:V_TIPO = 'EN', 'ENTRADA DA VENDA ', 'VENDA ') || lpad(:V_NUMERO, 7, '0'), :V_VALOR, :V_RESPONSAVEL,
          :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, 0, 0, :V_NUMERO, :V_ITEM);
      else if (V_NUMLANCTO is not null and V_VALOR <> 0 and (V_DATA_ATUAL <> V_DATA or V_VALOR_ATUAL <> V_VALOR)) then
        update MOVCONTAS set DATA = :V_DATA, VALOR = :V_VALOR where NUMLANCTO = :V_NUMLANCTO;
    end
  end
end^
set term ; ^
