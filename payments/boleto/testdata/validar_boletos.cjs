// Checks digitable lines and bar codes with an independent boleto validator
// (the boleto functions of the npm package @brazilian-utils/brazilian-utils,
// copied into brazilian-utils/ beside this file). Input: a JSON file of
// [{linha, codigo}]. Prints one "ERRO ..." line per problem and "ok N" at
// the end.
'use strict';
const fs = require('fs');
const [, , arquivo] = process.argv;
const bu = {
  ...require('./brazilian-utils/is-valid-boleto.cjs'),
  ...require('./brazilian-utils/parse-boleto.cjs'),
  ...require('./brazilian-utils/get-boleto-info.cjs'),
};
const casos = JSON.parse(fs.readFileSync(arquivo, 'utf8'));
let erros = 0;
const erro = (m) => { erros++; console.log('ERRO ' + m); };
for (const { linha, codigo } of casos) {
  if (!bu.isValidBoleto(linha)) erro('linha recusada: ' + linha);
  const d = bu.parseBoleto(linha);
  if (d.length !== 47) { erro('linha sem 47 dígitos: ' + linha); continue; }
  // The bar code the line stands for: bank and currency, general digit,
  // factor and amount, then the free field from the three fields.
  const doLinha = d.slice(0, 4) + d[32] + d.slice(33, 47) + d.slice(4, 9) + d.slice(10, 20) + d.slice(21, 31);
  if (doLinha !== codigo) erro('código ' + codigo + ' não concorda com a linha ' + linha);
  // The bar code's own general digit (weights 2 to 9 from the right).
  const semDv = codigo.slice(0, 4) + codigo.slice(5);
  let soma = 0, peso = 2;
  for (let i = semDv.length - 1; i >= 0; i--) { soma += Number(semDv[i]) * peso; peso = peso === 9 ? 2 : peso + 1; }
  const r = soma % 11, dv = (r === 0 || r === 1 || r === 10) ? 1 : 11 - r;
  if (String(dv) !== codigo[4]) erro('dígito geral errado em ' + codigo);
  const info = bu.getBoletoInfo(linha);
  if (!info) { erro('sem dados: ' + linha); continue; }
  if (info.bankCode !== codigo.slice(0, 3)) erro('banco ' + info.bankCode + ' em ' + codigo);
  if (Number(info.amount) !== Number(codigo.slice(9, 19))) erro('valor ' + info.amount + ' em ' + codigo);
}
console.log('ok ' + (casos.length - erros));
process.exit(erros ? 1 : 0);
