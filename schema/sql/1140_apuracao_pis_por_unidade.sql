/* The contribution assessed by a rate per unit of the product (social
   contribution codes 03 and 53, the items of CST 03): its base is a
   quantity, kept with the three decimals the file declares it with, and the
   row's ALIQUOTA is then the rate in reais per unit, as the items' own PIS
   and COFINS are for that CST. A row of any other code keeps it empty. */
alter table APURACAO_PIS_DET_DEBITOS add BASE_CALCULO_QUANT numeric(18,3);
