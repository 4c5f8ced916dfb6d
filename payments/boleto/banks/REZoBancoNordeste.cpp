/*
 * Writes the CNAB 400 remittance of bank 004, reads its return file and builds the bar code and
 * printed fields. The nosso número and its modulo 11 digit feed the bar code, the printed number
 * and the remittance detail. Record methods append to a shared list and number each line by its
 * size, so header, details and trailer must be generated in that order. Reading goes the other
 * way: the header is checked first, then the beneficiary, and only then are the old titles
 * replaced by those in the file. Occurrence codes and error flags become types and texts through
 * the tables at the top.
 */
#include "payments/boleto/banks/REZoBancoNordeste.h"

#include <vector>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoUniprime.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Each text already begins with its code, so the lookups return it as it stands, with nothing put
// in front.
const TOcorrenciaBanco kOcorrenciasNordeste[] = {
    {2, 246, "02-Entrada Confirmada"},
    {4, 109, "04-Alteraçao"},
    {6, 205, "06-Liquidação normal"},
    {7, 209, "07-Pagamento por Conta"},
    {8, 207, "08-Liquidação em Cartório"},
    {9, 127, "09-Baixa Simples"},
    {10, 124, "10-Devolvido/Protestado"},
    {11, 284, "11-Titulo em Ser"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 113, "15-Baixa Automática"},
    {18, 95, "18-Acerto de Depositária"},
    {19, 241, "19-Confirmação de Protesto"},
    {20, 242, "20-Confirmação de Sustar Protesto"},
    {21, 93, "21-Acerto do Controle do Participante"},
    {22, 108, "22-Alteração de Seu Número"},
    {51, 247, "51-Entrada Rejeitada"},
};
// Only the first list is filled, which is why the lookups below pass c400 whatever the boleto's
// own format is.
const TTabelaOcorrencias kTabelaNordeste{kOcorrenciasNordeste, {}, {}};

// The codes written to the bank. The next table is its exact mirror, used for reading, so a new
// pair belongs in both; otherwise a movement could be written and then read back as a
// registration.
const TTipoCodigo kInstrucoesNordeste[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"}, {9, "09"},
                                   {11, "18"}, {12, "19"}, {15, "08"}, {16, "31"}};
const TCodigoTipo kInstrucoesLidasNordeste[] = {{2, 1},  {4, 3},   {5, 4},   {6, 7},  {8, 15},
                                        {9, 9}, {18, 11}, {19, 12}, {31, 16}};

// The error flags the bank's manual names; the flag at 279 + n is error n.
const TCodigoTexto kErrosNordeste[] = {
    {1, "01-Falta valor do IOC."},
    {3, "03-Código do serviço inválido"},
    {17, "17-Falta Valor do Título."},
    {22, "22-Data Desconto Posterior ao Vencimento."},
    {25, "25-Banco/Agência Cobrador Inexistente."},
    {41, "41-Dígito Nosso Número com Erro."},
    {46, "46-Proibido Taxa – Multa p/ Correspondente."},
    {76, "76-Nosso número/ dígito com erro."},
    {77, "77-Dias vencidos superior ao prazo de devolução."},
};

std::string EspecieNordeste(const std::string& especie) {
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                               {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
    // Trimmed for the comparison only. A kind outside the list is returned as it came, so a title
    // that already holds a code such as "01" keeps it.
    const std::string e = rtl::Trim(especie);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    return especie;
}

// Takes a start and a length, where Campo takes first and last position: 27 with length 4 reads
// 27-30. The result is a copy that does not depend on the line.
std::string PosNordeste(std::string_view l, int de, int n) { return std::string(Campo(l, de, de + n - 1)); }

}  // namespace

TREZoBancoNordeste::TREZoBancoNordeste(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 4;
    Digito = 3;
    Nome = "Banco do Nordeste";
    TamanhoMaximoNossoNum = 7;
    // Agency and account widths also cut the return header in LerRetorno400, so changing them
    // moves what is read there.
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

std::string TREZoBancoNordeste::CarteiraToCodigo(const std::string& carteira) {
    // The bar code needs the two-digit code, so short names are translated here; a carteira
    // outside these cases passes unchanged.
    if (carteira == "01" || carteira == "04") return "21";
    if (carteira == "02" || carteira == "05") return "41";
    if (carteira == "06") return "31";
    if (carteira == "I") return "51";
    return carteira;
}

// The 77 texts are made once: a return reads them by the thousand.
std::string TREZoBancoNordeste::PosicaoErroToDescricao(int posicao) {
    // A function-local static, initialized on the first call and then shared; C++ guarantees that
    // concurrent first calls build it once.
    static const std::vector<std::string> textos = [] {
        std::vector<std::string> r;
        for (int erro = 1; erro <= 77; ++erro) {
            const char* t = BuscarTexto(kErrosNordeste, erro);
            // Errors without a text of their own still get an entry, so index erro - 1 is valid
            // for every error from 1 to 77.
            r.push_back(t ? t : OutrosMotivos(erro));
        }
        return r;
    }();
    // Position 280 is error 1 and 356 is error 77. Position 296 gives 17, "Falta Valor do Título";
    // anything outside the range gives an empty text.
    const int erro = posicao - 279;
    return erro < 1 || erro > 77 ? std::string() : textos[static_cast<size_t>(erro - 1)];
}

// ---- Nosso número, bar code, printed fields ---------------------------------------------------

// Modulo 11 over the nosso número, weights 2 to 8; a remainder of 0 or 1 gives 0.
std::string TREZoBancoNordeste::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    // Seven digits and seven weights, 2 to 8, so no weight is used twice in a full number.
    CalcDigito.MultiplicadorInicial = 2;
    CalcDigito.MultiplicadorFinal = 8;
    CalcDigito.MultiplicadorAtual = 2;
    CalcDigito.Documento = t.GetNossoNumero();
    CalcDigito.Calcular();
    const int r = CalcDigito.ModuloFinal();
    // Remainder 5 gives 6. Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return r <= 1 ? "0" : std::to_string(11 - r);
}

// Agency, account and its digit, nosso número and digit, carteira code, "000".
std::string TREZoBancoNordeste::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The widths are 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25. The nosso número goes in without padding, so
    // it has to arrive with its seven digits, and the carteira must translate to two.
    const std::string livre = CampoLivreConferido(
        ZT(rtl::SomenteNumeros(c.GetAgencia()), 4) + ZT(rtl::SomenteNumeros(c.GetConta()), 7) + ZT(c.ContaDigito, 1) +
            t.GetNossoNumero() + CalcularDigitoNossoNumero(t) + CarteiraToCodigo(t.GetCarteira()) + "000",
        t);
    const std::string cb = "0049" + CalcularFatorVencimento(t.GetVencimento()) +
                           ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre;
    // The check digit is calculated over the 43 digits without it and then placed fifth, after
    // bank and currency, which makes 44.
    return cb.substr(0, 4) + CalcularDigitoCodigoBarras(cb) + cb.substr(4);
}

std::string TREZoBancoNordeste::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoNordeste::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + " / " + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoNordeste::MontarCampoCarteira(TREZoTitulo& t) { return CarteiraToCodigo(t.GetCarteira()); }

// ---- CNAB 400 remittance --------------------------------------------------------------------------

void TREZoBancoNordeste::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).L("00");
    r.ZT(rtl::SomenteNumeros(c.GetConta()), 7).ZT(c.ContaDigito, 1).Brancos(6).X(c.Nome, 30).L("004");
    r.X("B. DO NORDESTE", 15).Data(HojeBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoNordeste::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const std::string nn = t.GetNossoNumero();
    // The fine as a whole percentage; an amount is turned into one.
    const rtl::Currency multa = TaxaMultaTitulo(t);
    // Digits 1 and 2 mean that the bank issues the boleto, 4 and 5 that it does not, for simple
    // and linked titles in turn; any other kind of title gets "I". This is the character at 108,
    // which the return brings back as the carteira.
    const char* tipoCarteira = c.CaracTitulo == tcSimples     ? (c.ResponEmissao == tbBancoEmite ? "1" : "4")
                               : c.CaracTitulo == tcVinculada ? (c.ResponEmissao == tbBancoEmite ? "2" : "5")
                                                              : "I";
    const std::string i1 = rtl::Trim(t.Instrucao1), i2 = rtl::Trim(t.Instrucao2);
    // Each instruction is filled with zeros on its left, so "6" and "9" become "0609".
    const std::string instrucoes = i1.empty() && i2.empty() ? "0000" : ZT(i1, 2) + ZT(i2, 2);
    const int dias = t.GetDiasDeProtesto();
    const TREZoPessoa p = s.Pessoa;
    TRegistroCNAB r(400);
    r.L("1").Brancos(16).ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).L("00").ZT(rtl::SomenteNumeros(c.GetConta()), 7);
    // Two digits without decimals: 2,75% goes out as 02.
    r.ZT(c.ContaDigito, 1).L(NumeroNoCampo(multa.Trunc(), 2, t, "multa")).Brancos(4);
    r.X(t.SeuNumero, 25);
    // Without a number, eight zeros cover the seven digits and the check digit, so the following
    // fields keep their positions and no digit is calculated over an empty text.
    if (nn.empty())
        r.Zeros(8);
    else
        r.ZT(nn, 7).L(CalcularDigitoNossoNumero(t));
    r.Zeros(10).L("000000").Valor(t.ValorDesconto, 13).Brancos(8).L(tipoCarteira);
    // A type outside the table goes out as "01".
    r.L(CodigoDoTipo(kInstrucoesNordeste, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).Valor(t.GetValorDocumento(), 13).L("0000000").Brancos(1);
    r.X(EspecieNordeste(t.EspecieDoc), 2).L(t.Aceite == 0 ? "S" : "N").Data(t.DataDocumento, false).X(instrucoes, 4);
    // A discount date before the year 2000, an unset one included, is passed as 0 instead of a
    // real date.
    r.Valor(t.ValorMoraJuros, 13).Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.L(p == pFisica ? "01" : p == pJuridica ? "02" : "99").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    // The space is part of the second argument, so street and number do not run together in the
    // forty characters.
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Complemento, 12).X(s.CEP, 8);
    r.X(s.Cidade, 15);
    // The cast selects the const overload of Mensagem, so reading the text does not go through the
    // one that allows changes.
    const rtl::TStringList& mensagem = static_cast<const TREZoTitulo&>(t).Mensagem();
    r.X(s.UF, 2).X(mensagem.Count() > 0 ? mensagem[0] : std::string(), 40);
    // No protest days is written as "99", not "00"; a positive count must fit the two digits.
    r.L(dias > 0 ? ContagemEm(dias, 2, MensagemDiasExcedidos(nn, "protesto")) : "99").L("0");
    // Lines already in the list plus this one, so the list must hold the header and earlier
    // details by now.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoNordeste::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 400 return --------------------------------------------------------------------------------

void TREZoBancoNordeste::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    // Text that is not a number becomes -1 and fails the comparison, just as another bank's code
    // does.
    if (NumeroOu(Campo(h, 77, 79), -1) != 4)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Campo(h, 47, 76)));
    const std::string agencia = rtl::Trim(PosNordeste(h, 27, TamanhoAgencia));
    const std::string conta = rtl::Trim(PosNordeste(h, 33, TamanhoConta));
    const std::string contaDigito = PosNordeste(h, 40, 1);
    b.NumeroArquivo = NumeroOu(Campo(h, 109, 113), 0);
    // Day "00" marks a missing date, and the boleto then keeps the date it had.
    if (Campo(h, 95, 96) != "00") b.DataArquivo = LerDataCNAB(Campo(h, 95, 100), false);
    if (Campo(h, 120, 121) != "00") b.DataCreditoLanc = LerDataCNAB(Campo(h, 120, 125), false);
    // A file with nothing after the header gives an empty view here instead of reading past the
    // list.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const int tipo = NumeroOu(Campo(d1, 2, 3), 0);
    // With type 11 the document is the last eleven characters, 7-17; otherwise all fourteen from 4
    // are taken.
    const std::string cnpj(tipo == 11 ? Campo(d1, 7, 17) : Campo(d1, 4, 17));
    // Runs before the beneficiary is overwritten, because it has to compare the file with the
    // registered data. File number and dates are already stored on the boleto by then.
    ValidarDadosRetorno(agencia, conta, cnpj, false);
    c.Nome = nome;
    c.SetCNPJCPF(cnpj);
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    // Both numberings, 1 and 2 or the document lengths 11 and 14, are accepted; another value
    // leaves the registered type as it is.
    if (tipo == 1 || tipo == 11) c.SetTipoInscricao(pFisica);
    if (tipo == 2 || tipo == 14) c.SetTipoInscricao(pJuridica);
    b.ListadeBoletos.clear();
    // Starts after the header and stops before the last line, which is taken as the trailer and
    // not looked at.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        // The empty test comes first because l[0] needs a character; lines of another record type
        // are skipped.
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        // Needs the occurrence type set just above, and decides below how positions 296-301 are
        // read.
        const bool pago = t.OcorrenciaOriginal.Tipo == oc::toRetornoLiquidado;
        for (int p = 280; p <= 356 && static_cast<size_t>(p) <= l.size(); ++p) {
            // On a paid title 296-301 hold the credit date, not flags. With 210524 there, the "1"
            // at 297 would otherwise be reported as error 18. Positions count from 1, hence p - 1,
            // and a short line ends the loop early.
            if (l[static_cast<size_t>(p - 1)] != '1' || (pago && p >= 296 && p <= 301)) continue;
            t.DescricaoMotivoRejeicaoComando().Add(PosicaoErroToDescricao(p));
        }
        if (Campo(l, 111, 112) != "00") t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116), false);
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152), false));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        // The seven digits only; the check digit, which the remittance writes at 70, is not part
        // of the stored number.
        t.SetNossoNumero(Campo(l, 63, 69));
        t.SetCarteira(Campo(l, 108, 108));
        // The same six positions that the flag loop passed over; all zeros means no credit date
        // yet.
        if (pago && LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301), false);
    }
}

// ---- Code tables ----------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoNordeste::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // The variable is filled by the lookup and read only when that succeeds; an unknown code
    // becomes the general "other occurrences" type.
    return kTabelaNordeste.Tipo(c400, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoNordeste::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // A type without a code answers "02", and the description below goes through this method, so
    // it then reads "02-Entrada Confirmada".
    return kTabelaNordeste.Codigo(c400, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoNordeste::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const char* t = kTabelaNordeste.Texto(c400, Inteiro(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

std::string TREZoBancoNordeste::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The texts are kept with Uniprime's; tmNordeste selects this bank's set.
    return TextoMotivoUniprime(tipo, motivo, tmNordeste);
}

TREZoTipoOcorrencia TREZoBancoNordeste::CodOcorrenciaRemessaToTipo(int codigo) {
    // Codes missing from the reading table count as a registration, matching the "01" that the
    // detail writes for types it does not list.
    return TipoDoCodigo(kInstrucoesLidasNordeste, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
