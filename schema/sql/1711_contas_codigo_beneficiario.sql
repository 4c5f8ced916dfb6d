/* The beneficiary code as banks print it: C6's twelve digits, Safra's
   fourteen on Bradesco's scheme and Daycoval's twenty did not fit the ten
   characters the account kept. */
alter table CONTAS alter CODCEDENTE type varchar(20);
