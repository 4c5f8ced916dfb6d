/* The purchase price update at the save of an entry (the module runs it for
   every type but "PC"; it acts on purchases, "CP", "CM" and "CC"). For the
   last item of each product with a quantity, in the product's own unit:
   the purchase price, the supplier and the day of the cost, and the parts of
   the replacement cost as the update of a product from an NF-e item takes
   them, whether the entry was imported or typed: the freight, the discount,
   the other costs (insurance, expenses and others) and the taxes (ICMS-ST,
   IPI and DIFAL less the relieved ICMS) per unit. With the detailed cost on
   ("parametros.atualizar_precos_entrada_det_custos") the product's
   acquisition-cost detail takes each part and the credits of the item's
   rates on their bases (the item's gross value where a base is 0), and its
   taxes are the parts less those credits when they are deducted from the
   replacement cost ("parametros.descontar_cred_impostos_custo_rep"); both
   settings are on unless set off. The replacement cost follows the parts
   (the product's own trigger). The items of the entry lead and each one's
   product is looked up by its code.

   What the shop recovers is one rule, the tax files': the ICMS credit is the
   one the item's fiscal record (SINTEGRA_R54) declares, which SPED Fiscal's
   C170 and Sintegra's record 54 write (none for an item under ST, an
   exempt or a use-and-consumption one); an item without a fiscal record
   takes its rate on its base, an ST situation none. The IPI is a credit only
   where the shop pays IPI (EMPRESA_RECUPERA_IPI): a retailer's IPI is part
   of its cost. */

set term ^ ;

/* The shop pays IPI, and so recovers the IPI of its purchases, as an
   industry (the company's activity "I", SPED Fiscal's IND_ATIV 0) under the
   normal regime ("parametros.crt" 3, its default): the Simples Nacional
   pays it inside its single tax. */
create or alter function EMPRESA_RECUPERA_IPI returns smallint as
begin
  if (exists(select 1 from PARAMETROS where EMPRESA = 1 and RAMOCOML = 'I')
      and coalesce(nullif(trim((select VALOR from CONFIGURACAO where NOME = 'parametros.crt')), ''), '3') = '3') then
    return 1;
  return 0;
end^

/* The ICMS credit of an entry item (CREDITO: its rate on its base): the one
   its fiscal record declares where it has one (ID_R54), none for an item
   under ST, else the rate's. The entry saved and the product's update
   dialog before the save both take it from here. */
create or alter function CREDITO_ICMS_ENTRADA (CST_ICMS varchar(3), ID_R54 integer, CREDITO numeric(18,4))
  returns numeric(18,4) as
  declare variable DECLARADO numeric(18,4);
begin
  if (ID_R54 is not null) then
  begin
    select coalesce(VALOR_ICMS, 0) from SINTEGRA_R54 where ID_R54 = :ID_R54 into :DECLARADO;
    if (row_count > 0) then return DECLARADO;
  end
  if (substring(coalesce(CST_ICMS, '') from 2 for 2) in ('10', '30', '60', '70')) then return 0;
  return CREDITO;
end^

/* The IPI credit of an entry item: only where the shop pays IPI. */
create or alter function CREDITO_IPI_ENTRADA (CREDITO numeric(18,4)) returns numeric(18,4) as
begin
  return iif(EMPRESA_RECUPERA_IPI() = 1, CREDITO, 0);
end^

create or alter procedure SP_COMPRAS_ATUPRECOS (NUMPEDIDO integer) as
  declare variable TIPO char(2);
  declare variable FORNECEDOR integer;
  declare variable DATAENTRADA date;
  declare variable PRODUTO varchar(16);
  declare variable QUANT double precision;
  declare variable VALORUNIT numeric(18,4);
  declare variable FATOR_ITEM double precision;
  declare variable FATOR_PRODUTO double precision;
  declare variable FRETE numeric(18,4);
  declare variable SEGURO numeric(18,4);
  declare variable DESPESAS numeric(18,4);
  declare variable OUTROS numeric(18,4);
  declare variable DESCONTO numeric(18,4);
  declare variable ST numeric(18,4);
  declare variable IPI numeric(18,4);
  declare variable DIFAL numeric(18,4);
  declare variable DESON numeric(18,4);
  declare variable BRUTO numeric(18,4);
  declare variable CRED_ICMS numeric(18,4);
  declare variable CRED_IPI numeric(18,4);
  declare variable CRED_PIS numeric(18,4);
  declare variable CRED_COFINS numeric(18,4);
  declare variable UNIDADES double precision;
  declare variable PRECO numeric(18,4);
  declare variable V_FRETE numeric(18,4);
  declare variable V_DESCONTO numeric(18,4);
  declare variable V_OUTROS numeric(18,4);
  declare variable V_IMPOSTOS numeric(18,4);
  declare variable DETALHAR smallint;
  declare variable DESCONTAR smallint;
  declare variable FISCAL integer;
  declare variable CST_ICMS varchar(3);
  declare variable DESON_DEDUZIDA char(1);
begin
  select TIPO, FORNECEDOR, DATAENTRADA, AD_DESON_ICMS_TNOTA from COMPRAS where NUMPEDIDO = :NUMPEDIDO
    into :TIPO, :FORNECEDOR, :DATAENTRADA, :DESON_DEDUZIDA;
  if (TIPO is null or TIPO not in ('CP', 'CM', 'CC')) then exit;
  DETALHAR = iif(coalesce((select trim(VALOR) from CONFIGURACAO
                           where NOME = 'parametros.atualizar_precos_entrada_det_custos'), '1') in ('0', ''), 0, 1);
  DESCONTAR = iif(coalesce((select trim(VALOR) from CONFIGURACAO
                            where NOME = 'parametros.descontar_cred_impostos_custo_rep'), '1') in ('0', ''), 0, 1);
  for select I.PRODUTO, I.QUANT, I.VALORUNIT, I.FATOR_UNIDADE, coalesce(I.VALOR_FRETE, 0),
             coalesce(I.VALOR_SEGURO, 0), coalesce(I.VALOR_DESPESAS, 0), coalesce(I.VALOR_OUTROS, 0),
             coalesce(I.VDESCONTO, 0), coalesce(I.VALOR_ICMS_ST, 0), coalesce(I.VALOR_IPI, 0),
             coalesce(I.VALOR_ICMS_DIFAL, 0), coalesce(I.VALOR_DESON_ICMS, 0),
             coalesce(I.VALORTOTAL, 0) + coalesce(I.VALOR_FRETE, 0) + coalesce(I.VALOR_SEGURO, 0)
               + coalesce(I.VALOR_DESPESAS, 0) + coalesce(I.VALOR_OUTROS, 0) - coalesce(I.VDESCONTO, 0),
             coalesce(I.ICMS, 0) * coalesce(nullif(I.BASECALC_ICMS, 0), -1) / 100,
             coalesce(I.IPI, 0) * coalesce(nullif(I.BASECALC_IPI, 0), -1) / 100,
             coalesce(I.PIS, 0) * coalesce(nullif(I.BASECALC_PIS, 0), -1) / 100,
             coalesce(I.COFINS, 0) * coalesce(nullif(I.BASECALC_COFINS, 0), -1) / 100,
             R.ID_R54, I.CST_ICMS
      from ITCOMPRA I
      left join SINTEGRA_R54 R on R.ID_R54 = I.ID_R54
      where I.NUMPEDIDO = :NUMPEDIDO and coalesce(I.QUANT, 0) > 0
        and I.ITEM = (select max(I2.ITEM) from ITCOMPRA I2
                      where I2.NUMPEDIDO = I.NUMPEDIDO and I2.PRODUTO = I.PRODUTO and coalesce(I2.QUANT, 0) > 0)
      into :PRODUTO, :QUANT, :VALORUNIT, :FATOR_ITEM, :FRETE, :SEGURO, :DESPESAS, :OUTROS, :DESCONTO, :ST, :IPI,
           :DIFAL, :DESON, :BRUTO, :CRED_ICMS, :CRED_IPI, :CRED_PIS, :CRED_COFINS, :FISCAL, :CST_ICMS do
  begin
    select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO into :FATOR_PRODUTO;
    if (row_count > 0) then
    begin
      FATOR_ITEM = coalesce(nullif(FATOR_ITEM, 0), 1);
      FATOR_PRODUTO = coalesce(nullif(FATOR_PRODUTO, 0), 1);
      PRECO = cast(coalesce(VALORUNIT, 0) * FATOR_PRODUTO / FATOR_ITEM as numeric(18,4));
      /* The quantity in the product's unit; a base of 0 (a negative mark
         above) takes the item's gross value. */
      UNIDADES = QUANT * FATOR_ITEM / FATOR_PRODUTO;
      if (CRED_ICMS < 0) then CRED_ICMS = -CRED_ICMS * BRUTO;
      if (CRED_IPI < 0) then CRED_IPI = -CRED_IPI * BRUTO;
      if (CRED_PIS < 0) then CRED_PIS = -CRED_PIS * BRUTO;
      if (CRED_COFINS < 0) then CRED_COFINS = -CRED_COFINS * BRUTO;
      /* A relieved ICMS lowers the cost only where the supplier took it
         off the note's total; kept in the price, the shop paid it. */
      if (DESON_DEDUZIDA is distinct from 'S') then DESON = 0;
      /* The ICMS the files credit; the IPI only where the shop pays it. */
      CRED_ICMS = CREDITO_ICMS_ENTRADA(CST_ICMS, FISCAL, CRED_ICMS);
      CRED_IPI = CREDITO_IPI_ENTRADA(CRED_IPI);
      if (DETALHAR = 1) then
        update or insert into PRODUTO_CUSTO_AQUISICAO (CODIGO, ICMS_ST, ICMS_DIFAL, ICMS_DESON, IPI, DESCONTO, FRETE,
                                                       SEGURO, DESPESAS, OUTROS, ICMS_CRED, IPI_CRED, PIS_CRED,
                                                       COFINS_CRED)
        values (:PRODUTO, :ST / :UNIDADES, :DIFAL / :UNIDADES, :DESON / :UNIDADES, :IPI / :UNIDADES,
                :DESCONTO / :UNIDADES, :FRETE / :UNIDADES, :SEGURO / :UNIDADES, :DESPESAS / :UNIDADES,
                :OUTROS / :UNIDADES, :CRED_ICMS / :UNIDADES, :CRED_IPI / :UNIDADES, :CRED_PIS / :UNIDADES,
                :CRED_COFINS / :UNIDADES)
        matching (CODIGO);
      V_FRETE = FRETE / UNIDADES;
      V_DESCONTO = DESCONTO / UNIDADES;
      V_OUTROS = (SEGURO + DESPESAS + OUTROS) / UNIDADES;
      V_IMPOSTOS = (ST + IPI + DIFAL - DESON
                    - iif(DETALHAR = 1 and DESCONTAR = 1, CRED_ICMS + CRED_IPI + CRED_PIS + CRED_COFINS, 0))
                   / UNIDADES;
      update PRODUTOS set PCOMPRA = :PRECO, FORNECEDOR_CUSTO = :FORNECEDOR, DATA_CUSTO = :DATAENTRADA,
        FRETE = :V_FRETE, DESCONTO = :V_DESCONTO, OUTROS = :V_OUTROS, IMPOSTOS = :V_IMPOSTOS
      where CODIGO = :PRODUTO
        and (PCOMPRA is distinct from :PRECO or FORNECEDOR_CUSTO is distinct from :FORNECEDOR
             or DATA_CUSTO is distinct from :DATAENTRADA or FRETE is distinct from :V_FRETE
             or DESCONTO is distinct from :V_DESCONTO or OUTROS is distinct from :V_OUTROS
             or IMPOSTOS is distinct from :V_IMPOSTOS);
    end
  end
end^

set term ; ^
