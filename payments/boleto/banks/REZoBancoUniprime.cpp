/*
 * Builds nosso número digits, bar codes and CNAB 400 remittances for this bank, and reads its CNAB
 * 400 and CNAB 240 return files back into titles. A remittance goes header first, then each title,
 * and a record takes its number from the length of the list so far. Readers check the header
 * before they touch the beneficiary or the title list, then turn each occurrence and motive into a
 * kind and a text. Occurrence lookups use tables owned by TREZoBancoBradesco and follow the
 * boleto's LayoutRemessa, which must therefore match the file. Motive texts come from the tables
 * below.
 */
#include "payments/boleto/banks/REZoBancoUniprime.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Each motive table pairs a code with its complete text. On a match the text is returned as it
// stands, without a number put in front, so the number shown to the user is the one typed inside
// the string.
const TCodigoTexto kMotivos106Uniprime[] = {{1, "01-Código do Banco inválido"},
                                    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
                                    {85, "85-Título com Pagamento Vinculado."},
                                    {88, "88-E-mail Sacado não lido no prazo 5 dias"}};
const TCodigoTexto kMotivos118Uniprime[] = {{0, "00-Baixado conforme instrucoes na agencia"},
                                    {14, "14-Titulo protestado"},
                                    {15, "15-Titulo excluido"},
                                    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
                                    {20, "20-Titulo baixado e transferido para desconto"}};
// Code 0 is a real row here and in several other tables, so a zero motive cannot simply be treated
// as absent. LerRetorno400 decides by occurrence code when to look it up.
const TCodigoTexto kMotivos120Uniprime[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivos126Uniprime[] = {{4, "04-Codigo de ocorrencia nao permitido para a carteira"},
                                    {7, "07-Agencia\\Conta\\Digito invalidos"},
                                    {8, "08-Nosso numero invalido"},
                                    {10, "10-Carteira invalida"},
                                    {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
                                    {40, "40-Titulo com ordem de protesto emitido"},
                                    {42, "42-Codigo para baixa/devolucao invalido"},
                                    {60, "60-Movimento para titulo nao cadastrado"},
                                    {77, "70-Transferencia para desconto nao permitido para a carteira"},
                                    {85, "85-Titulo com pagamento vinculado"}};
const TCodigoTexto kMotivos137Uniprime[] = {{2, "02-Código do registro detalhe inválido"},
                                    {28, "28-Código de desconto inválido"},
                                    {31, "31-Concessão de desconto - Já existe desconto anterior"},
                                    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
                                    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"}};
const TCodigoTexto kMotivos173Uniprime[] = {{2, "02-Tarifa de permanência título cadastrado"},
                                    {8, "08-Custas de protesto"},
                                    {13, "13-Tarifa titulo pago no Uniprime"},
                                    {85, "85-Sem uso"},
                                    {100, "100-Arquivo Retorno Antecipado"},
                                    {107, "107-Extrato de protesto"},
                                    {110, "110-Tarifa reg/pagto Uniprime"}};
const TCodigoTexto kMotivos174Uniprime[] = {{81, "81-Tentativas esgotadas, baixado"},
                                    {82, "82-Tentativas esgotadas, pendente"},
                                    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
                                    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"}};
const TCodigoTexto kMotivos192Uniprime[] = {{48, "48-CEP invalido"}};
const TCodigoTexto kMotivos205Uniprime[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
const TCodigoTexto kMotivos206Uniprime[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
const TCodigoTexto kMotivos217Uniprime[] = {{78, "78-Sacado alega que faturamento e indevido"},
                                    {116, "116-Sacado aceita/reconhece o faturamento"}};
const TCodigoTexto kMotivos246Uniprime[] = {{0, "00-Ocorrencia aceita"},
                                    {1, "01-Codigo de banco inválido"},
                                    {67, "67-Débito automático agendado"},
                                    {89, "89-Email sacado nao enviado - Titulo com debito automatico"}};
// Several of these texts have no leading number and are shown that way, since the lookup adds
// none.
const TCodigoTexto kMotivos247Uniprime[] = {{3, "03-Codigo da Ocorrencia Invalida"},
                                    {7, "Agencia\\Conta\\Digito invalido"},
                                    {13, "Idetificacao da emissao do boleto invalida"},
                                    {45, "Nome cedente nao informado"},
                                    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"}};

// Each row gives the first and last occurrence kind it serves and its motive table. Only one row
// spans more than one kind: 206 and 207 share the cheque and cash texts.
const TMotivosOcorrencia kMotivosUniprime[] = {
    {106, 106, kMotivos106Uniprime}, {118, 118, kMotivos118Uniprime}, {120, 120, kMotivos120Uniprime}, {126, 126, kMotivos126Uniprime},
    {137, 137, kMotivos137Uniprime}, {173, 173, kMotivos173Uniprime}, {174, 174, kMotivos174Uniprime}, {192, 192, kMotivos192Uniprime},
    {205, 205, kMotivos205Uniprime}, {206, 207, kMotivos206Uniprime}, {217, 217, kMotivos217Uniprime}, {246, 246, kMotivos246Uniprime},
    {247, 247, kMotivos247Uniprime}};

// The rows Banco do Nordeste and Sisprime word otherwise (or add).
struct TMotivoProprioUniprime {
    // The wording set this row belongs to. A layout that asks for another set never sees the row.
    TTermosMotivo termos;
    TREZoTipoOcorrencia tipo;
    int codigo;
    const char* texto;
};
// These rows are tried before the shared tables. Motive 13 of kind 173 gives "13-Tarifa titulo
// pago no banco cedente" under tmSisprime and the shared text under a set with no row for it.
// Motive 27 of kind 246 exists only here, so other sets fall through to the generic text.
const TMotivoProprioUniprime kMotivosPropriosUniprime[] = {
    {tmNordeste, 126, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {tmNordeste, 137, 28, "28-Código de desconto via Telebradesco inválido"},
    {tmNordeste, 173, 13, "13-Tarifa titulo pago no Bradesco"},
    {tmNordeste, 173, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {tmSisprime, 126, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {tmSisprime, 137, 28, "28-Código de desconto via Telebradesco inválido"},
    {tmSisprime, 173, 13, "13-Tarifa titulo pago no banco cedente"},
    {tmSisprime, 173, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {tmSisprime, 246, 27, "27-Valor/taxa de juros mora inválido"},
    {tmSisprime, 247, 45, "Nome do pagador nao informado"}};

}  // namespace

// Finds the text in three steps: the rows of the requested wording, the shared tables, then a
// generic text. It always returns something to show.
std::string TextoMotivoUniprime(TREZoTipoOcorrencia tipo, int codigo, TTermosMotivo termos) {
    // Wording, kind and code must all match. This loop has to run first, because most of its rows
    // replace a shared row with the same kind and code.
    for (const auto& m : kMotivosPropriosUniprime)
        if (m.termos == termos && m.tipo == tipo && m.codigo == codigo) return m.texto;
    const char* t = BuscarMotivo(kMotivosUniprime, tipo, codigo);
    // A code without a row keeps its number, padded to two digits: 5 gives "05 - Outros Motivos".
    return t ? t : ZN(codigo, 2) + " - Outros Motivos";
}


// ---- Layout ------------------------------------------------------------------------------------------

namespace {

// The remittance instruction of a title's occurrence kind; any other registers.
const TTipoCodigo kInstrucoesUniprime[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"},
                                   {11, "18"}, {12, "19"}, {15, "08"}, {16, "31"}, {17, "07"},
                                   {20, "23"}, {21, "24"}, {27, "03"}, {38, "20"}};

// Takes a first column and a length, where Campo takes first and last columns: 26 and 4 give
// columns 26 to 29. The result is a copy, not a view of the line.
std::string PosUniprime(std::string_view l, int de, int n) { return std::string(Campo(l, de, de + n - 1)); }

}  // namespace

TREZoBancoUniprime::TREZoBancoUniprime(TREZoBanco* banco) : TREZoBancoClass(banco) {
    // Used for output and for checking input: it is written as 099 in bar codes and headers, and a
    // return file whose bank number differs is refused.
    Numero = 99;
    Digito = 10;
    Nome = "Uniprime";
    // The sizes are also layout facts. LerRetorno400 cuts the agency and account with them, and
    // the wallet and number go into the bar code unpadded, so 2 and 11 are needed for a free field
    // of 25.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// Modulo 11 over carteira and nosso número, weights 2 to 7: remainder 1 is "P", 0 is "0".
std::string TREZoBancoUniprime::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The wallet comes first and is part of the sum. For 09 and 00000000123: 9x7 + 1x4 + 2x3 + 3x2
    // = 79, remainder 2 modulo 11, and 11 - 2 = 9.
    return DigitoModulo11Bradesco(CalcDigito, t.GetCarteira() + t.GetNossoNumero());
}

// Agency, carteira, nosso número, the account's last 7 characters and "0".
std::string TREZoBancoUniprime::MontarCodigoBarras(TREZoTitulo& t) {
    // Padding comes before the cut so that at least seven characters exist; otherwise the
    // subtraction below would wrap for a short account. 123 becomes 0000123, and 12345678 keeps
    // its last seven, 2345678.
    const std::string conta = ZT(Cedente().GetConta(), 7);
    // The parts add up to 25 characters: agency 4, wallet 2, number 11, account 7 and the closing
    // zero.
    const std::string livre = CampoLivreConferido(ZT(rtl::SomenteNumeros(Cedente().GetAgencia()), 4) +
                                                      t.GetCarteira() + t.GetNossoNumero() +
                                                      conta.substr(conta.size() - 7) + "0",
                                                  t);
    // This is the code without its check digit, 43 characters: bank 3, currency 1, due factor 4,
    // value in cents 10, free field 25. A value of 150,00 is written as 0000015000.
    const std::string cb = ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                           ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre;
    // The check digit is computed over the 43 characters and then inserted as the fifth, after
    // bank and currency, for a total of 44.
    return cb.substr(0, 4) + CalcularDigitoCodigoBarras(cb) + cb.substr(4);
}

std::string TREZoBancoUniprime::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Wallet 09 and number 00000000123 print as 09/00000000123-9.
    return t.GetCarteira() + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoUniprime::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Prints agency and account with their digits, for example 1234-5/1234567-8.
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

// ---- CNAB 400 remittance ----------------------------------------------------------------------------

void TREZoBancoUniprime::NossoNumeroRemessa(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) {
    // Fills both output parameters. The zero-filled copy serves only to test whether the number is
    // zero; the number itself is passed on as the title holds it, so it must already have eleven
    // characters to keep the later columns in place.
    const std::string nn = t.GetNossoNumero();
    const std::string zeros = ZT(rtl::SomenteNumeros(nn), 11);
    // Zeros are sent when there is no number, or when the bank issues the boleto and the number is
    // zero. A bank-issued title that already has a nonzero number still sends it with its digit.
    if (nn.empty() || (Cedente().ResponEmissao == tbBancoEmite && InteiroDeDigitos(zeros) == 0)) {
        nossoNumero = std::string(11, '0');
        digito = "0";
    } else {
        nossoNumero = nn;
        digito = CalcularDigitoNossoNumero(t);
    }
}

// Translates the document kind to its two-digit code. The comparison ignores outer blanks but not
// case, and a kind without an entry is returned as given, to be fitted to two columns by the
// caller.
std::string TREZoBancoUniprime::EspecieRemessa(const std::string& especie) {
    static const char* const kEspecies[][2] = {{"DM", "01"},  {"NP", "02"}, {"NS", "03"}, {"CS", "04"},    {"REC", "05"},
                                               {"LC", "10"},  {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};
    const std::string e = rtl::Trim(especie);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    return especie;
}

std::string TREZoBancoUniprime::TipoSacadoRemessa(const TREZoTitulo& t) {
    const TREZoPessoa p = t.Sacado().Pessoa;
    // A payer that is neither a natural nor a legal person is sent as 99.
    return p == pFisica ? "01" : p == pJuridica ? "02" : "99";
}

// Builds the 17 columns that identify the account: a zero, the wallet in 3, the agency in 5, the
// account in 7 and its digit. Wallet 09, agency 1234 and account 1234567-8 give 00090123412345678.
// The message record reuses a slice of it, so the widths here bind both records.
std::string TREZoBancoUniprime::ContaRemessa(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(17);
    r.L("0").Z(Inteiro(t.GetCarteira()), 3).Z(InteiroDeDigitos(c.GetAgencia()), 5);
    r.Z(InteiroDeDigitos(c.GetConta()), 7).X(c.ContaDigito, 1);
    return std::move(r.Texto());
}

void TREZoBancoUniprime::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // The company code takes columns 27 to 46 and its name 47 to 76, the same places the CNAB 400
    // reader uses. The two names differ: c.Nome is the beneficiary's, the plain Nome is the
    // bank's.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(c.CodigoCedente, 20).X(c.Nome, 30).Z(Numero, 3).X(Nome, 15);
    // The remittance number sits in columns 111 to 117. The 277 blanks then reach column 394,
    // which leaves the last six for the record number.
    r.Data(HojeBoleto(), false).Brancos(8).L("MX").Z(numeroRemessa, 7).Brancos(277).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Appends the detail record of one title and, when it has more than one message line, a message
// record right after it. The fields are written in file order with no positions given, so a
// changed width shifts everything that follows.
void TREZoBancoUniprime::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoSacado& s = t.Sacado();
    // The cast selects the const overload of Mensagem(), so the text is only read here.
    const rtl::TStringList& m = static_cast<const TREZoTitulo&>(t).Mensagem();
    std::string nn, digito;
    NossoNumeroRemessa(t, nn, digito);
    const std::string conta = ContaRemessa(t);
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const rtl::TDateTime venc = t.GetVencimento();
    std::string instrucoes;
    // A protest date after the due date wins over the other instructions: due on the 20th and
    // protest on the 25th give 0605. A date equal to the due date does not count. The message
    // passed along is for a day count that does not fit two digits.
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc)
        instrucoes = "06" + ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                       MensagemDiasExcedidos(nn, "protesto"));
    else if (movimento == "31")
        instrucoes = "9999";
    else
        instrucoes = ZT(rtl::Trim(t.Instrucao1), 2) + ZT(rtl::Trim(t.Instrucao2), 2);
    // Taken before anything is appended. With only the header in the list the detail is record 2,
    // and its message record is 3.
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    TRegistroCNAB r(400);
    // The flag and the four-column rate go together: a title without a fine sends 0 and 0000.
    r.L("1").Brancos(19).L(conta).X(t.SeuNumero, 25).L("000").L(t.PercentualMulta > 0 ? "2" : "0");
    // Raw() counts ten-thousandths, so 2% is 20000 and becomes 200, written as 0200. Rounding has
    // to come before the division, which would otherwise just drop digits: 2,346 must give 235,
    // not 234.
    r.L(NumeroNoCampo(rtl::RoundCurrHalfEven(t.PercentualMulta, 2).Raw() / 100, 4, t, "multa"));
    r.L(nn).X(digito, 1).Valor(t.ValorDescontoPorDia, 10).L(t.EmissaoPeloBanco ? "1" : "2").Brancos(12).L("2");
    r.Brancos(2).L(movimento).X(t.NumeroDocumento, 10).Data(venc, false).Valor(t.GetValorDocumento(), 13);
    r.L("00000000").X(EspecieRemessa(t.EspecieDoc), 2).L("N").Data(t.DataDocumento, false).X(instrucoes, 4);
    // A discount date before the year 2000 is replaced by 0, meaning no date. The discount amount
    // on the next line is written regardless.
    r.Valor(t.ValorMoraJuros, 13).Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).L(TipoSacadoRemessa(t));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    // Street and number are fitted first, then neighbourhood, city and state are appended and the
    // whole is cut at 40. "Rua A 10 Centro Florianópolis SC" has 32 characters and fits; with a
    // long street the end of the list is lost.
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40) + " " + s.Bairro + " " + s.Cidade + " " + s.UF, 40);
    r.Brancos(12);
    // The first message line travels in the detail itself, in 60 columns.
    r.X(s.CEP, 8).X(m.Count() > 0 ? m[0] : std::string(), 60).Z(sequencia, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // A single line, or none, is already covered by the detail, so no message record follows.
    if (m.Count() <= 1) return;
    TRegistroCNAB g(400);
    g.L("2");
    // Message lines two to five, 80 columns each. Missing ones are left blank and a sixth line or
    // later is not sent.
    for (int i = 1; i <= 4; ++i) g.X(i < m.Count() ? m[i] : std::string(), 80);
    // The slice leaves out the leading zero and the account digit of the 17-column text: wallet,
    // agency and account make 15. The digit is then written on its own, and the record ends with
    // the number after the detail's.
    g.Brancos(45).L(conta.substr(1, 15)).X(Cedente().ContaDigito, 1).L(nn).X(digito, 1).Z(sequencia + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(g.Texto())));
}

// ---- Returns ---------------------------------------------------------------------------------------------

std::string TREZoBancoUniprime::NomeEmpresaRetorno(const TLinhasRetorno& linhas) {
    // The name is converted from Latin-1 before trimming; the column cut itself works on the raw
    // bytes, where one character is one column.
    return rtl::Trim(DeLatin1(Campo(linhas[0], 47, 76)));
}

// Returned by reference and unpadded. The reader zero-fills it to 20 digits before comparing.
const std::string& TREZoBancoUniprime::CodigoEmpresaEsperado() { return Cedente().CodigoCedente; }

// Reads a CNAB 400 return: checks the bank, the account and the company code, optionally takes the
// beneficiary from the file, then adds one title for each detail record.
void TREZoBancoUniprime::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    // A field that is not a number gives -1, which matches no bank, so such a file is refused with
    // the same message.
    if (NumeroOu(Campo(h, 77, 79), -1) != Numero)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string codigoEmpresa = rtl::Trim(Campo(h, 27, 46));
    const std::string nomeEmpresa = NomeEmpresaRetorno(linhas);
    b.NumeroArquivo = NumeroOu(Campo(h, 109, 113), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100), false);
    b.DataCreditoLanc = LerDataCNAB(Campo(h, 380, 385), false);
    // The agency, account and registration number are taken from the first detail, not from the
    // header. A file with only one line gives an empty view here.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string agencia = rtl::Trim(PosUniprime(d1, 26, TamanhoAgencia));
    const std::string conta = rtl::Trim(PosUniprime(d1, 30, TamanhoConta));
    const std::string contaDigito(Campo(d1, 37, 37));
    // Type 11 means a CPF, whose 11 digits sit at the right of the field, in columns 7 to 17.
    // Otherwise the 14 digits of columns 4 to 17 are taken as a CNPJ.
    const bool cpf = NumeroOu(Campo(d1, 2, 3), 0) == 11;
    const std::string cnpj(cpf ? Campo(d1, 7, 17) : Campo(d1, 4, 17));
    // The file number and dates are already on the boleto at this point, but a refusal here or
    // just below leaves the beneficiary and the earlier titles as they were.
    ValidarDadosRetorno(agencia, conta, {}, false);
    // The file must hold the code filled with zeros to 20 digits: 987654 matches only
    // 00000000000000987654. The check is skipped when the beneficiary is to be read from the file.
    if (!b.LeCedenteRetorno && codigoEmpresa != ZT(CodigoEmpresaEsperado(), 20))
        throw EREZoBoleto("Código da Empresa do arquivo inválido");
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // A registration number that the setter refuses does not stop the reading: the exception
        // is dropped and the other beneficiary fields are still filled.
        try {
            c.SetCNPJCPF(cnpj);
        } catch (const rtl::Exception&) {
        }
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeEmpresa;
        c.SetAgencia(agencia);
        c.AgenciaDigito = "0";
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
    }
    b.ListadeBoletos.clear();
    // Skips the header and the last line. Writing i + 1 on the left keeps the test valid for a
    // very short list, where size() - 1 could wrap.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        LerTituloRetorno400Bradesco(t, l);
        const int codigo = rtl::StrToInt(std::string(Campo(l, 109, 110)));
        // Must be set before the motives are read, because their texts are looked up by this kind.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Occurrence 19 has a single letter in column 295 in place of the motive pairs. Anything
        // other than A, a blank included, is described as "D - Desprezado".
        if (codigo == 19) {
            const std::string m(Campo(l, 295, 295));
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(m == "A" ? "A - Aceito" : "D - Desprezado");
        } else {
            // For these occurrences a 00 in the first pair is looked up like any other motive. For
            // the rest it is recorded as "Sem Motivo".
            const bool sempre = Em(codigo, {2, 6, 9, 10, 15, 17});
            // Five pairs, starting at columns 319, 321, 323, 325 and 327. Zeros after the first
            // pair are filler: 0815000000 gives two motives, 08 and 15.
            for (int p = 319; p <= 327; p += 2) {
                const int motivo = rtl::StrToInt(std::string(Campo(l, p, p + 1)));
                if (motivo == 0 && p == 319 && !sempre) {
                    t.MotivoRejeicaoComando().Add("00");
                    t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
                } else if (motivo != 0 || (p == 319 && sempre)) {
                    t.MotivoRejeicaoComando().Add(std::string(Campo(l, p, p + 1)));
                    t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
                }
            }
        }
    }
}

// Segments T and U; the nosso-número size the reading needs is given back
// on every path.
void TREZoBancoUniprime::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    if (NumeroOu(Campo(h, 1, 3), -1) != Numero)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string cnpj = rtl::SomenteNumeros(Campo(h, 19, 32));
    // Only digits are compared on both sides, so punctuation in the stored CNPJ or CPF does not
    // matter. The test is skipped when the beneficiary comes from the file.
    if (!b.LeCedenteRetorno && cnpj != rtl::SomenteNumeros(c.GetCNPJCPF()))
        throw EREZoBoleto("CNPJ\\CPF do arquivo inválido");
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Campo(h, 158, 163), 0);
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Campo(h, 73, 102)));
        c.SetCNPJCPF(cnpj);
        c.Convenio = rtl::Trim(Campo(h, 33, 52));
    }
    // Set from the file in either mode, even when the other beneficiary data are kept.
    c.SetTipoInscricao(Campo(h, 18, 18) == "1" ? pFisica : pJuridica);
    // Cleared only after the checks, so a refused file leaves the previous titles in place.
    b.ListadeBoletos.clear();
    // The first callback fills a title from its segment T and the second completes it from segment
    // U.
    LerSegmentosTU(
        b, linhas,
        [&](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            t.SetCarteira(Campo(l, 58, 58));
            t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            // Eleven columns, 38 to 48, which matches the number size of this layout.
            t.SetNossoNumero(Campo(l, 38, 48));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The kind goes in before the motives are read from column 214 on, as they are
            // described by kind.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 214);
        },
        [](TREZoTitulo& t, std::string_view l) {
            LerValoresSegmentoU(t, l);
            // Copies ValorPago, so it has to come after the call that reads the amounts of segment
            // U.
            t.ValorRecebido = t.ValorPago;
            LerDatasSegmentoU(t, l);
        });
}

// ---- Code tables ------------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoUniprime::CodOcorrenciaToTipo(int codigo) {
    // Left unset on purpose of the lookup: it is read only when Tipo reports a match, and
    // otherwise the catch-all kind is returned.
    TREZoTipoOcorrencia tipo;
    return TREZoBancoBradesco::TabelaOcorrencias().Tipo(Boleto().LayoutRemessa, codigo, tipo)
               ? tipo
               : oc::toRetornoOutrasOcorrencias;
}

// A kind without a row in the current layout's table gives 02. Going from code to kind and back
// can therefore end at a different code.
std::string TREZoBancoUniprime::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    return TREZoBancoBradesco::TabelaOcorrencias().Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2)
                                                                                                 : "02";
}

// Bradesco's texts, but for the guarantor's change of data of CNAB 240.
std::string TREZoBancoUniprime::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found through the code, so a kind without a row gets the text of 02.
    const int codigo = Inteiro(TipoOcorrenciaToCod(tipo));
    if (Boleto().LayoutRemessa == c240 && codigo == 43) return "43-Confirmação da Alteração dos Dados do Sacador/Avalista";
    const char* t = TREZoBancoBradesco::TabelaOcorrencias().Texto(Boleto().LayoutRemessa, codigo);
    // The table answers with a null pointer for a code without text, and a std::string must not be
    // built from null.
    return t ? t : "";
}

std::string TREZoBancoUniprime::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // Termos() chooses the wording set, so the same lookup can serve layouts that phrase some
    // motives differently.
    return TextoMotivoUniprime(tipo, motivo, Termos());
}

TREZoTipoOcorrencia TREZoBancoUniprime::CodOcorrenciaRemessaToTipo(int codigo) {
    // Maps a remittance instruction to a kind. This is a separate table from the return
    // occurrences, where the same number can mean something else.
    return TREZoBancoBradesco::TipoDaRemessa(codigo);
}

std::string TREZoBancoUniprime::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Kind 16 gives 31, which in turn makes the detail record write 9999 as its instructions. A
    // kind without an entry is sent as 01, a new registration.
    return CodigoDoTipo(kInstrucoesUniprime, tipo, "01");
}

}  // namespace quarv::boleto
