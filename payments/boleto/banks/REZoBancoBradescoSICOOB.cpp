/*
 * Handles boletos whose issuing bank is 237 but whose files travel under the correspondent 756. A
 * title's identity rests on one 11-character string of year, convênio and number, from which the
 * check digit, the printed field, the bar code and columns 71-82 of the detail are built. A
 * remittance grows in a shared list: header, then each title's detail with its message record,
 * then the trailer. Records after the header number themselves from the list's length, so they
 * must be appended in file order. The return reader checks the file before it changes any state,
 * then rebuilds the title list through the same code tables.
 */
#include "payments/boleto/banks/REZoBancoBradescoSICOOB.h"

#include <cmath>
#include <span>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {


// ---- Reasons -------------------------------------------------------------------------------

// The reason codes each kind lists: their texts are Bradesco's in the older
// words for payer and guarantor, but for the agency write-off's code 00.
struct TMotivosListados {
    TREZoTipoOcorrencia tipo;
    // Views of the arrays below, which live as long as the program, so the table copies no codes.
    std::span<const int> codigos;
};
const int kCodigos106BS[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
const int kCodigos118BS[] = {0, 14, 15};
const int kCodigos120BS[] = {10};
const int kCodigos126BS[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
const int kCodigos137BS[] = {1, 2, 4, 5, 7, 8, 10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31, 33, 34, 36, 38,
    39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86};
const int kCodigos173BS[] = {3, 4, 8};
const int kCodigos174BS[] = {81, 82};
const int kCodigos192BS[] = {48};
const int kCodigos246BS[] = {0, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75,
    86};
const int kCodigos247BS[] = {2, 3, 4, 5, 7, 8, 9, 10, 16, 18, 20, 21, 22, 24, 38, 44, 50, 63, 68, 69, 70, 71, 72, 73,
    74, 75};
// A code missing from its kind's list gets the generic text even when the shared Bradesco table
// has one for it, so accepting a new reason means adding its number here.
const TMotivosListados kMotivosBradescoSicoob[] = {
    {106, kCodigos106BS},
    {118, kCodigos118BS},
    {120, kCodigos120BS},
    {126, kCodigos126BS},
    {137, kCodigos137BS},
    {173, kCodigos173BS},
    {174, kCodigos174BS},
    {192, kCodigos192BS},
    {246, kCodigos246BS},
    {247, kCodigos247BS},
};

// Fills columns 219-220 for the payer and 350-351 for the guarantor. Any kind other than a person
// or a company gives "00".
std::string TipoPessoaBradescoSicoob(TREZoPessoa p) { return p == pFisica ? "01" : p == pJuridica ? "02" : "00"; }

}  // namespace

// Two bank numbers live side by side: 237 is the issuing bank, while NumeroCorrespondente is what
// the file header writes and what LerRetorno400 demands. The agency and account lengths also
// decide which header columns LerRetorno400 slices: 101-104 and 106-112.
TREZoBancoBradescoSICOOB::TREZoBancoBradescoSICOOB(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 237;
    Digito = 2;
    Nome = "Bradesco";
    NumeroCorrespondente = 756;
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// ---- Digit, printed fields, bar code ---------------------------------------------------------

std::string TREZoBancoBradescoSICOOB::ComporAnoConvenioNossoNumero(TREZoTitulo& t) {
    // The parts add up to 2 + 3 + 6 = 11 characters, a width the bar code and columns 71-81 count
    // on. A longer convênio keeps its first three characters and an empty one becomes "000". The
    // year comes from DataDocumento, so moving a title to another year changes its printed number,
    // digit and bar code together. Year 2024, convênio 123 and number 1 give 24123000001.
    return rtl::FormatDateTime("yy", t.DataDocumento) + ZT(Cedente().Convenio, 3) + NumeroEm(t.GetNossoNumero(), 6);
}

// The leading "9" enters the sum but is not printed. Weights run from 2 to 7 from the right and
// start over: 9 24123 000001 sums 113, remainder 3, digit 8. Number 14 sums 122, remainder 1,
// where 11 - 1 would need two digits, hence "P". Number 5 sums 121, remainder 0, and gives "0"
// instead of 11.
std::string TREZoBancoBradescoSICOOB::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const int r = static_cast<int>(rtl::SomaPonderada("9" + ComporAnoConvenioNossoNumero(t), 2, 7, 2) % 11);
    return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// The limit does not depend on carteira or convênio: it is the width ComporAnoConvenioNossoNumero
// gives the number.
int TREZoBancoBradescoSICOOB::CalcularTamanhoMaximoNossoNumero(const std::string&, const std::string&,
                                                                const std::string&) {
    return TamanhoMaximoNossoNum;
}

std::string TREZoBancoBradescoSICOOB::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ComporAnoConvenioNossoNumero(t) + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBradescoSICOOB::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoBradescoSICOOB::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The free field must come to 25 digits: agency 4, carteira 2, the composed number 11, account
    // 7 and a closing zero. A longer account keeps its last seven digits. The check digit stays
    // out because it can be a letter.
    const std::string livre = CampoLivreConferido(
        ZT(rtl::SomenteNumeros(c.GetAgencia()), 4) + ZT(rtl::SomenteNumeros(t.GetCarteira()), 2) +
            ComporAnoConvenioNossoNumero(t) + ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
        t);
    TRegistroCNAB r(44);
    r.L("2379").L(CalcularFatorVencimento(t.GetVencimento())).Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    r.L(livre);
    std::string cb = r.Texto();
    // Only 43 characters have been written so far: the general digit is computed over them and
    // then inserted as the fifth, right after "2379".
    return cb.insert(4, CalcularDigitoCodigoBarras(cb));
}

// ---- Codes -------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBradescoSICOOB::CodOcorrenciaToTipo(int codigo) {
    for (const auto& e : kOcorrenciasBradescoCorrespondente)
        if (e.codigo == codigo) return e.tipo;
    // An unlisted code becomes type 218, which TipoOcorrenciaToDescricao describes with the text
    // of code 02.
    return 218;
}

std::string TREZoBancoBradescoSICOOB::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    // Codes can share a type, and the first entry wins: 3 and 99 both read as 247, which goes back
    // as "03".
    for (const auto& e : kOcorrenciasBradescoCorrespondente)
        if (e.tipo == tipo) return ZN(e.codigo, 2);
    return "02";
}

std::string TREZoBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Looks the text up by code and not by type, so an unknown type gets the text of code 02.
    const int codigo = NumeroOu(TipoOcorrenciaToCod(tipo), 0);
    for (const auto& e : kOcorrenciasBradescoCorrespondente)
        if (e.codigo == codigo) return e.texto;
    return {};
}

TREZoTipoOcorrencia TREZoBancoBradescoSICOOB::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaBradescoCorrespondente, codigo, 0);
}

std::string TREZoBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (tipo == 118 && motivo == 0) return "00-Baixa Comandada";
    for (const auto& k : kMotivosBradescoSicoob) {
        if (k.tipo != tipo) continue;
        for (const int c : k.codigos)
            if (c == motivo) {
                // Null when the shared table has no text for the pair; the generic text then takes
                // over.
                const char* t = TREZoBancoBradesco::TextoMotivoTermosAntigos(tipo, motivo);
                return t ? t : OutrosMotivos(motivo);
            }
    }
    return OutrosMotivos(motivo);
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TREZoBancoBradescoSICOOB::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // The widths add up to 400, so a change in one field has to be made up in another. The record
    // number is fixed at 000001, which holds only if the list is still empty.
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(c.GetAgencia() + c.AgenciaDigito, 13).ZT(c.CodigoCedente, 7);
    r.X(c.Nome, 30).L(ZN(NumeroCorrespondente, 3)).X("BANCOOB", 15).L(DataCNAB(HojeBoleto(), false)).Brancos(8);
    r.L("SX").L(ContagemEm(numeroRemessa, 7, "Número da remessa excede o máximo permitido")).Brancos(277);
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoBradescoSICOOB::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    const std::string mov = CodigoDoTipo(kMovimentosBradescoCorrespondente, t.OcorrenciaOriginal.Tipo, "01");
    static const struct {
        const char *especie, *codigo;
    } kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    // Works on a copy, so the title keeps its own species. One outside the table is sent as
    // stored, limited to two characters: "XYZ" goes as "XY". No code equals a mnemonic, so running
    // on after a match changes nothing.
    std::string especie = rtl::Trim(t.EspecieDoc);
    for (const auto& e : kEspecies)
        if (especie == e.especie) especie = e.codigo;
    const rtl::TDateTime venc = t.GetVencimento();
    std::string instrucoes;
    // Columns 157-160, by priority. A protest date after the due date gives "06" and the days
    // between: due 20/05 and protest 30/05 give 0610, and more than 99 days raises an error.
    // Otherwise the title's two instructions go in, "1" and an empty one as 0100, except that
    // movement 31 sends 9999.
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc)
        instrucoes = "06" + ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                       MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    else if (mov != "31")
        instrucoes = ZT(rtl::Trim(t.Instrucao1), 2) + ZT(rtl::Trim(t.Instrucao2), 2);
    else
        instrucoes = "9999";
    const std::string nn = MontarCampoNossoNumero(t);
    const std::string mensagem = t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string();
    const rtl::TDateTime limite2000 = rtl::EncodeDate(2000, 1, 1);
    // Taken before the detail is appended: with just the header in the list, the first detail is
    // record 2.
    const int64_t sequencia = static_cast<int64_t>(linhas.size()) + 1;

    TRegistroCNAB r(400);
    r.L("1").Zeros(19).ZT(c.GetAgencia() + c.AgenciaDigito, 10).ZT(c.CodigoCedente, 7);
    // The two references stand in for each other when empty: SeuNumero has priority here,
    // NumeroDocumento at columns 111-120.
    r.X(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25).Zeros(8);
    r.L(EsquerdaZeros(nn.substr(0, 11), 11)).L(CalcularDigitoNossoNumero(t));
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorDescontoPorDia), 10, t, "desconto antecipado"));
    r.L(c.ResponEmissao == tbCliEmite ? "2" : "1").L("N").Brancos(14).L(mov);
    r.X(t.NumeroDocumento.empty() ? t.SeuNumero : t.NumeroDocumento, 10).Data(venc, false);
    r.L(NumeroNoCampo(CentavosCodigoBarras(t.GetValorDocumento()), 13, t, "documento")).Zeros(8);
    r.X(especie, 2).L("N").Data(t.DataDocumento, false).L(instrucoes);
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 13, t, "juros"));
    // A date before 2000, an unset one included, goes as six zeros.
    r.L(t.DataDesconto >= limite2000 ? DataCNAB(t.DataDesconto, false) : "000000");
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 13, t, "desconto")).Zeros(13);
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorAbatimento), 13, t, "abatimento")).L(TipoPessoaBradescoSicoob(s.Pessoa));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    // The whole address shares 40 columns, so district, city and state are what a long street
    // pushes out.
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40) + " " + s.Bairro + " " + s.Cidade + " " + s.UF, 40);
    r.X(mensagem, 12);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8).Brancos(1).ZT(rtl::SomenteNumeros(a.CNPJCPF), 14);
    r.L(TipoPessoaBradescoSicoob(a.Pessoa)).X(a.NomeAvalista, 43);
    r.L(ContagemEm(sequencia, 6, "Quantidade de registros excede o máximo permitido"));
    linhas.push_back(MaiusculasLatin1(r.Texto()));
    if (std::string m = MontarRegistroMensagens400(t, linhas); !m.empty()) linhas.push_back(std::move(m));
}

std::string TREZoBancoBradescoSICOOB::MontarRegistroMensagens400(TREZoTitulo& t, TListaRegistros& linhas) {
    if (t.Mensagem().Count() <= 1) return {};
    TRegistroCNAB r(400);
    r.L("2");
    // Starts at index 1 because the first line already went into columns 315-326 of the detail.
    // Missing lines stay blank, and lines after the fifth are not sent.
    for (int i = 1; i <= 4; ++i) r.X(i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string(), 80);
    r.Brancos(45).Z(NumeroOu(rtl::Trim(t.GetCarteira()), 0), 3).Zeros(25);
    // The detail is already in the list: its number is the count, this one the next.
    r.L(ContagemEm(static_cast<int64_t>(linhas.size()) + 1, 6, "Quantidade de registros excede o máximo permitido"));
    return MaiusculasLatin1(r.Texto());
}

void TREZoBancoBradescoSICOOB::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393);
    // The trailer counts itself: after five records it is 000006.
    r.L(ContagemEm(static_cast<int64_t>(linhas.size()) + 1, 6, "Quantidade de registros excede o máximo permitido"));
    linhas.push_back(r.Texto());
}

void TREZoBancoBradescoSICOOB::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The -1 default makes an empty file, or a header without a number in these columns, fail the
    // comparison too.
    if (NumeroOu(Campo(h, 77, 79), -1) != NumeroCorrespondente)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Campo(h, 47, 76)));
    const std::string agencia = rtl::Trim(Sub(h, 101, 100 + TamanhoAgencia)), agenciaDigito = Sub(h, 105, 105);
    const std::string conta = rtl::Trim(Sub(h, 106, 105 + TamanhoConta)), contaDigito = Sub(h, 113, 113);
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string documento = Sub(l2, 4, 17);
    // Runs before the first assignment, so a file refused here leaves the beneficiary and the
    // current titles as they were.
    ValidarDadosRetorno(agencia, conta, documento, false);
    b.NumeroArquivo = NumeroOu(Sub(h, 109, 113), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100));
    c.Nome = nome;
    c.SetCNPJCPF(documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.SetTipoInscricao(NumeroOu(Campo(l2, 2, 3), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // The last line is taken as the trailer whatever its first column says, so it never becomes a
    // title.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        const int codigo = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Code 19 carries a single letter at column 295 in place of the numeric reasons.
        if (codigo == 19) {
            const std::string m = Sub(l, 295, 295);
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(m == "A" ? "A - Aceito" : "D - Desprezado");
        } else {
            // Five two-digit reasons at columns 319-328. With code 03, "0008  99" gives 00 "Sem
            // Motivo", then 08 and 99: blanks count as 00, and a zero after the first slot is
            // skipped.
            for (int g = 0; g < 5; ++g) {
                std::string m = Sub(l, 319 + 2 * g, 320 + 2 * g);
                if (m == "  ") m = "00";
                const int n = rtl::StrToInt(m);   // not a number: conversion error
                // For these codes a first reason of 00 is looked up like any other instead of
                // being reported as "Sem Motivo".
                const bool sempre = g == 0 && Em(codigo, {2, 6, 9, 10, 15, 17});
                if (sempre || n != 0) {
                    t.MotivoRejeicaoComando().Add(m);
                    t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
                } else if (g == 0) {
                    t.MotivoRejeicaoComando().Add("00");
                    t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
                }
            }
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // A day of "00" means no due date, and the title's field is left unset.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        t.SetCarteira(Campo(l, 108, 108));
        // The same six columns where the detail of the remittance carries the number, after year
        // and convênio at 71-75.
        t.SetNossoNumero(Campo(l, 76, 81));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        if (NumeroOu(Campo(l, 296, 301), 0) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

}  // namespace quarv::boleto
