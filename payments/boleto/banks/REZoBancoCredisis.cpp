#include "payments/boleto/banks/REZoBancoCredisis.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// ---- Return occurrences (each format lists the codes both share too) ---------------------

// The CNAB 400 codes CrediSIS gives otherwise than Banco da Amazônia; the
// others are those the two share.
const TOcorrenciaBanco kOcorrenciasCredisis400[] = {
    {3, 137, "03-Comando recusado"},
    {9, 113, "09-Baixa de Título"},
};

const TTabelaOcorrencias kOcorrenciasCredisis({kOcorrencias240CrediSISBTG, {}},
                                               {kOcorrenciasCredisis400, kOcorrencias400AmazoniaCrediSIS});

// ---- Reasons -------------------------------------------------------------------------------

const TCodigoTexto kMotivosBaixaLiquidacao240[] = {
    {1, "Por saldo"},
    {2, "Parcial"},
    {3, "No proprio banco"},
    {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"},
    {6, "Por meio eletronico"},
    {7, "Apos feriado local"},
    {8, "Em cartorio"},
    {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"},
    {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"},
    {30, "Liquidação no Guichê de Caixa em cheque"},
};
const TCodigoTexto kMotivosRecusa240[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo do movimento nao permitido para carteira"},
    {5, "Codigo de movimento invalido"},
    {6, "Tipo/numero de inscricao do cedente Invalidos"},
    {7, "Agencia/Conta/DV invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalido"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do bloqueto invalida"},
    {14, "Identificacao da distribuicao do bloqueto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Abatimento a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um Banco Correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/Avalista nao informado"},
    {55, "Nosso numero no Banco Correspondente nao informado"},
    {56, "Codigo do Banco Correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/Percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/dv invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "Codigo do banco para debito invalido"},
    {66, "Agencia/conta/DV para debito invalido"},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
};
const TCodigoTexto kMotivosBaixaProtestado400[] = {{15, "15-Protestado"}};

// ---- Record fields -----------------------------------------------------------------------------

std::string DataOuZeros(rtl::TDateTime d) { return d > 0 ? DataCNAB(d, true) : std::string("00000000"); }

// Restores the layout's nosso-número size when a return reading ends, however it ends.
struct TRestaurarTamanhoCredisis {
    TREZoBancoClass& l;
    ~TRestaurarTamanhoCredisis() { l.TamanhoMaximoNossoNum = 6; }
};

}  // namespace

TREZoBancoCredisis::TREZoBancoCredisis(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 97;
    Digito = 3;
    Nome = "CrediSIS";
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = "123";
}

// ---- Digit, printed fields ---------------------------------------------------------------------

std::string TREZoBancoCredisis::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const int r = static_cast<int>(rtl::SomaPonderada(t.GetNossoNumero(), 2, 9, 2) % 11);
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TREZoBancoCredisis::MontarCampoNossoNumero(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const int64_t nn = rtl::StrToInt64(rtl::SomenteNumeros(t.GetNossoNumero()));   // no digits: conversion error
    return "097" + CalcularDigitoNossoNumero(t) + ZT(rtl::SomenteNumeros(c.GetAgencia()), 4) +
           ZT(rtl::SomenteNumeros(c.Convenio), 6) + NumeroEm(std::to_string(nn), 6);
}

std::string TREZoBancoCredisis::MontarCampoLivre(TREZoTitulo& t) {
    return CampoLivreConferido("00000" + MontarCampoNossoNumero(t), t);
}

std::string TREZoBancoCredisis::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + std::to_string(rtl::StrToInt64Def(c.GetConta(), 0)) + "-" +
           c.ContaDigito;
}

std::string TREZoBancoCredisis::MontarCampoCarteira(TREZoTitulo& t) {
    const std::string& m = Cedente().Modalidade;
    return m.empty() ? t.GetCarteira() : t.GetCarteira() + "/" + m;
}

std::string TREZoBancoCredisis::ComporNossoNumeroRemessa(TREZoTitulo& t) {
    const std::string& convenio = Cedente().Convenio;
    const std::string nn = t.GetNossoNumero();
    const size_t l = convenio.size();
    if (l <= 4) return ZT(convenio, 4) + ZT(nn, 7);
    // Five digits beside a convênio of 5 or 6: a longer number is refused,
    // never cut (two titles would share one).
    if (l <= 6) return ZT(convenio, 6) + NumeroEm(nn, 5);
    if (l == 7) return convenio + rtl::RightStr(nn, 10);
    return nn;
}

// ---- Codes -------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoCredisis::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    return kOcorrenciasCredisis.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoCredisis::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    if (kOcorrenciasCredisis.Codigo(Boleto().LayoutRemessa, tipo, codigo)) return ZN(codigo, 2);
    if (Boleto().LayoutRemessa == c400 && tipo == 180) return "97";
    return "02";
}

std::string TREZoBancoCredisis::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const int codigo = NumeroOu(TipoOcorrenciaToCod(tipo), 0);
    if (codigo == 97) return "97-Despesas de Sustação de Protesto";
    const char* t = kOcorrenciasCredisis.Texto(Boleto().LayoutRemessa, codigo);
    return t ? t : "";
}

std::string TREZoBancoCredisis::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    const char* t = nullptr;
    if (Boleto().LayoutRemessa == c240) {
        if (Em(tipo, {113, 205, 211}))
            t = BuscarTexto(kMotivosBaixaLiquidacao240, motivo);
        else if (tipo == 173)
            t = BuscarTexto(kMotivosTarifasCobranca, motivo);
        else if (tipo == 247)
            t = BuscarTexto(kMotivosRecusa240, motivo);
    } else {
        if (tipo == 137)
            t = BuscarTexto(kMotivosRecusaInstrucao, motivo);
        else if (Em(tipo, {205, 207, 209, 210, 211}))
            t = BuscarTexto(kMotivosLiquidacaoCobranca, motivo);
        else if (Em(tipo, {280, 288}))
            t = BuscarTexto(kMotivosTipoCobranca, motivo);
        else if (Em(tipo, {113, 128, 165}))
            t = BuscarTexto(kMotivosBaixaProtestado400, motivo);
    }
    if (!t && Em(tipo, {113, 128, 165})) t = BuscarTexto(kMotivosBaixaCobranca, motivo);
    if (!t && tipo == 246) t = BuscarTexto(kMotivosEntradaCobranca, motivo);
    return t ? t : "";
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

namespace {

std::string InscricaoCredisis(const TREZoCedente& c) { return c.GetTipoInscricao() == pJuridica ? "2" : "1"; }
std::string ContaCredisis(const TREZoCedente& c) { return ZT(rtl::SomenteNumeros(c.GetConta()), 12); }
std::string ContaDigitoCredisis(const TREZoCedente& c) { return c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1); }

}  // namespace

std::string TREZoBancoCredisis::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF()), convenio = ZT(c.Convenio, 20);
    const std::string agencia = ZT(c.GetAgencia(), 5), hoje = DataCNAB(HojeBoleto(), true);
    TRegistroCNAB a(240);
    a.L("09700000").Brancos(9).L(InscricaoCredisis(c)).ZT(cnpj, 14).L(convenio).L(agencia).L(" ");
    a.L(ContaCredisis(c)).L(ContaDigitoCredisis(c)).L(" ").X(MaiusculasLatin1(SemAcentos(c.Nome)), 30);
    a.X("097CENTRALCREDI", 30).Brancos(10).L("1").L(hoje).L(rtl::FormatDateTime("hhnnss", AgoraBoleto()));
    a.L(ContagemEm(numeroRemessa, 6, "Número da remessa excede o máximo permitido")).L("101").Brancos(56).L("CSP");
    a.Brancos(15);
    TRegistroCNAB l(240);
    l.L("09700011R01").Brancos(2).L("060").L(" ").L(InscricaoCredisis(c)).ZT(cnpj, 15).L(convenio).L(agencia);
    l.L(" ").L(ContaCredisis(c)).L(ContaDigitoCredisis(c)).L(" ").X(c.Nome, 30).Brancos(80).Z(numeroRemessa, 8);
    l.L(hoje).Brancos(41);
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBancoCredisis::EspecieRemessa240(const TREZoTitulo& t) const {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NE", "21"}, {"NF", "23"}};
    for (const auto& e : k)
        if (t.EspecieDoc == e.especie) return e.codigo;
    return t.EspecieDoc;
}

std::string TREZoBancoCredisis::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const int64_t primeiro = static_cast<int64_t>(QtdTitulosLote++) * 3 + 1;
    auto numero = [&](int k) {
        return ContagemEm(primeiro + k, 5, "Quantidade de registros do lote excede o máximo permitido");
    };
    const TREZoTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    const char* mov = tipo == 1 ? "50" : tipo == 29 ? "51" : tipo == 44 ? "31" : "01";
    const char* emissao = c.ResponEmissao == tbCliEmite          ? "22"
                          : c.ResponEmissao == tbBancoReemite    ? "41"
                          : c.ResponEmissao == tbBancoNaoReemite ? "52"
                                                                 : "11";
    const bool juros = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // Day kinds other than calendar (0) and business days (1) write the calendar-day code.
    const char* negativacao = t.TipoDiasNegativacao == 1 ? "5" : "4";
    std::string protesto;
    switch (t.CodigoNegativacao) {
        case 1: protesto = "1"; break;
        case 2: protesto = "2"; break;
        case 3: protesto = "3"; break;
        case 4: protesto = negativacao; break;
        case 5: protesto = "6"; break;
        default:
            if (t.GetDataNegativacao() > 0)
                protesto = negativacao;
            else if (t.GetDataProtesto() > 0)
                protesto = t.TipoDiasProtesto == 1 ? "2" : "1";
            else
                protesto = "3";
    }
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string dias = t.GetDataProtesto() > venc && t.GetDataProtesto() > 0
                                 ? ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                              MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"))
                                 : "00";
    const std::string nn = MontarCampoNossoNumero(t);
    const std::string agencia = ZT(c.GetAgencia(), 5);

    TRegistroCNAB p(240);
    p.L("09700013").L(numero(0)).L("P ").L(mov).L(agencia).L(" ").L(ContaCredisis(c)).L(ContaDigitoCredisis(c));
    p.L(" ").X(nn, 20).L("11 ").L(emissao).X(t.NumeroDocumento, 15).Data(venc, true);
    p.Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L(agencia).L(" ").X(EspecieRemessa240(t), 2);
    p.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).L(juros ? "1" : "3");
    p.L(juros && t.DataMoraJuros > 0 ? DataCNAB(t.DataMoraJuros, true) : "00000000");
    p.L(juros ? NumeroNoCampo(CemVezes(t.ValorMoraJuros), 13, t, "juros") + "00" : std::string(15, '0'));
    if (desconto) {
        p.L(t.DataDesconto > 0 ? "1" : "3").L(DataOuZeros(t.DataDesconto));
        p.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 13, t, "desconto") + "00");
    } else {
        p.L("0").L("00000000").Zeros(15);
    }
    p.Brancos(30).X(t.SeuNumero, 25).L(protesto).L(dias).Brancos(4).L("09").Brancos(11);

    const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
    TRegistroCNAB q(240);
    q.L("09700013").L(numero(1)).L("Q ").L(mov).L(s.Pessoa == pJuridica ? "2" : "1");
    q.ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    q.X(s.Bairro, 15).L(cep.substr(0, 5)).L(cep.substr(5, 3)).X(s.Cidade, 15).X(s.UF, 2).Brancos(56).L("097");
    q.X(nn, 20).Brancos(8);

    const std::string codigo2 = TipoDescontoToCodigo(t.TipoDesconto2).substr(0, 1);
    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB r(240);
    r.L("09700013").L(numero(2)).L("R ").L(mov).L(codigo2);
    r.L(codigo2 == "0" ? "00000000" : DataCNAB(t.DataDesconto2, true));
    if (t.ValorDesconto2 > rtl::Currency())
        r.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto2), 15, t, "segundo desconto"));
    else
        r.Brancos(15);
    r.L("0").Brancos(23).L(multa ? "2" : "1").L(multa ? DataCNAB(t.DataMulta, true) : std::string(8, ' '));
    r.L(multa ? NumeroNoCampo(CemVezes(t.PercentualMulta), 13, t, "multa") + "00" : std::string(15, '0'));
    r.Brancos(10).X(t.Instrucao1, 40).X(t.Instrucao2, 40).Brancos(61);
    return p.Texto() + "\r\n" + q.Texto() + "\r\n" + r.Texto();
}

std::string TREZoBancoCredisis::GerarRegistroTrailler240(TListaRegistros& linhas) {
    const int64_t c = static_cast<int64_t>(linhas.size());
    const std::string excede = "Quantidade de registros excede o máximo permitido";
    TRegistroCNAB l(240);
    l.L("09700015").Brancos(9).L(ContagemEm(3 * c - 1, 6, excede)).Zeros(6).Zeros(17).Brancos(194);
    TRegistroCNAB a(240);
    a.L("09799999").Brancos(9).L("000001").L(ContagemEm(3 * c + 1, 6, excede)).Brancos(211);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TREZoBancoCredisis::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const std::string convenio = rtl::Trim(c.Convenio);
    const bool longo = convenio.size() >= 7;
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::RightStr(c.GetAgencia(), 4), 4).X(c.AgenciaDigito, 1);
    r.ZT(rtl::RightStr(c.GetConta(), 8), 8).X(c.ContaDigito, 1).L(longo ? "000000" : ZT(convenio, 6)).X(c.Nome, 30);
    r.L("097").X("097CENTRALCRED", 15).L(DataCNAB(HojeBoleto(), false));
    r.L(ContagemEm(numeroRemessa, 7, "Número da remessa excede o máximo permitido"));
    if (longo)
        r.Brancos(22).ZT(convenio, 7).Brancos(258);
    else
        r.Brancos(287);
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoCredisis::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const std::string convenio = rtl::Trim(c.Convenio);
    const bool longo = convenio.size() >= 7;
    const int carteira = rtl::StrToInt(rtl::Trim(t.GetCarteira()));   // not a number: conversion error
    const bool semNumero =
        Em(carteira, {11, 31, 51}) || (Em(carteira, {12, 15, 17}) && c.ResponEmissao != tbCliEmite);
    const std::string nn = semNumero ? std::string(20, '0') : ComporNossoNumeroRemessa(t);
    const std::string digito = semNumero ? " " : CalcularDigitoNossoNumero(t);
    std::string caracteristica(5, ' ');
    if (carteira == 11 || carteira == 17) {
        if (c.CaracTitulo == tcVinculada) caracteristica = "02VIN";
        if (c.CaracTitulo == tcDescontada) caracteristica = "04DSC";
        if (c.CaracTitulo == tcVendor) caracteristica = "08VDR";
    }
    static const TTipoCodigo kRemessa[] = {{1, "02"},  {3, "04"},  {4, "05"},  {6, "32"},  {7, "06"},
                                           {9, "09"},  {11, "10"}, {12, "10"}, {13, "11"}, {14, "12"},
                                           {15, "08"}, {16, "31"}, {17, "07"}, {34, "40"}};
    static const struct {
        const char *especie, *codigo;
    } kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    std::string especie = t.EspecieDoc;
    for (const auto& e : kEspecies)
        if (t.EspecieDoc == e.especie) especie = e.codigo;
    // Instructions and protest days; the title keeps its own instructions.
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string instrucao1 = rtl::Trim(t.Instrucao1), instrucao2 = ZT(rtl::Trim(t.Instrucao2), 2);
    std::string instrucoes, diasProtesto = "  ";
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        const int d = rtl::DaysBetween(venc, t.GetDataProtesto());
        const std::string codigo = d == 3 ? "03" : d == 4 ? "04" : d == 5 ? "05" : "06";
        // An instruction of the title's own other than the protest's keeps its place.
        instrucoes = (instrucao1.empty() || instrucao1 == codigo ? codigo : ZT(instrucao1, 2)) + instrucao2;
        if (d < 3 || d > 5) diasProtesto = ContagemEm(d, 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    } else {
        instrucoes = "07" + instrucao2;
    }
    const std::string dataDesconto = t.ValorDesconto <= rtl::Currency()                 ? "000000"
                                     : t.DataDesconto <= rtl::EncodeDate(2000, 1, 1) ? "777777"
                                                                                       : DataCNAB(t.DataDesconto, false);
    const std::string endereco =
        EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + rtl::Trim(s.Numero) + ", " + rtl::Trim(s.Complemento), 40);

    TRegistroCNAB r(400);
    r.L(longo ? "7" : "1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    r.ZT(c.GetAgencia(), 4).X(c.AgenciaDigito, 1).X(rtl::RightStr(c.GetConta(), 8), 8).X(c.ContaDigito, 1);
    if (longo) {
        r.ZT(convenio, 7, ' ').X(t.SeuNumero, 25).ZT(nn, 17).L("0000").Brancos(7).ZT(rtl::Trim(c.Modalidade), 3);
        r.Zeros(7);
    } else {
        r.ZT(convenio, 6, ' ').X(t.SeuNumero, 25).ZT(nn, 11, ' ').L(digito).L("0000").Brancos(7);
        r.ZT(rtl::Trim(c.Modalidade), 3).Zeros(13);
    }
    r.L(caracteristica).ZT(t.GetCarteira(), 2).L(CodigoDoTipo(kRemessa, t.OcorrenciaOriginal.Tipo, "01"));
    r.X(t.NumeroDocumento, 10).Data(venc, false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("001");
    r.L("0000").L(" ").ZT(especie, 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false).L(instrucoes);
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 13, t, "juros")).L(dataDesconto);
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 13, t, "desconto"));
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorIOF), 13, t, "IOF"));
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorAbatimento), 13, t, "abatimento"));
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 37).Brancos(3).X(endereco, 40).X(rtl::Trim(s.Bairro), 12);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8, ' ').X(rtl::Trim(s.Cidade), 15).X(s.UF, 2);
    r.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 40).L(diasProtesto).L(" ");
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);

    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB m(400);
    m.L("599").L(multa ? "2" : "9").L(multa ? DataCNAB(t.DataMoraJuros, false) : "000000");
    m.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 12, t, "multa")).Brancos(372);
    m.Z(static_cast<int64_t>(linhas.size()) + 2, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));
    linhas.push_back(MaiusculasLatin1(m.Texto()));
}

void TREZoBancoCredisis::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(r.Texto());
}

// ---- Returns -----------------------------------------------------------------------------------

void TREZoBancoCredisis::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Campo(h, 1, 3), -1) != 97)
        throw rtl::Exception(b.NomeArqRetorno + "não" + "é um arquivo de retorno do " + Nome);
    const std::string documento = rtl::SomenteNumeros(Sub(h, 19, 32));
    if (!b.LeCedenteRetorno && documento != rtl::SomenteNumeros(c.GetCNPJCPF()))
        throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    if (b.LeCedenteRetorno) {
        std::string convenio = rtl::Trim(Sub(h, 33, 41));
        convenio.erase(0, std::min(convenio.find_first_not_of('0'), convenio.size()));
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
        c.SetCNPJCPF(documento);
        c.Convenio = rtl::Trim(convenio);
        c.SetAgencia(rtl::Trim(Sub(h, 53, 57)));
        c.AgenciaDigito = rtl::Trim(Sub(h, 58, 58));
        c.SetConta(rtl::Trim(Sub(h, 59, 70)));
        c.ContaDigito = rtl::Trim(Sub(h, 71, 71));
    }
    c.SetTipoInscricao(Sub(h, 18, 18) == "1" ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    LerSegmentosTU(
        b, linhas,
        [this](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            t.SetCarteira(Campo(l, 58, 58));
            t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.SetNossoNumero(Campo(l, 52, 57));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 214);
            if (rtl::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.GetNossoNumero();
        },
        [](TREZoTitulo& t, std::string_view l) {
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            // What was paid, at which a title paid short is settled.
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
            LerDatasSegmentoU(t, l);
        });
}

void TREZoBancoCredisis::LerRetorno400(const TLinhasRetorno& linhas) {
    lerRetorno400(linhas, rtl::Trim(Cedente().Convenio).size() >= 7);
}

void TREZoBancoCredisis::lerRetorno400(const TLinhasRetorno& linhas, bool longo) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TRestaurarTamanhoCredisis restaurar{*this};
    const int tamanho = longo ? 20 : 11;
    TamanhoMaximoNossoNum = tamanho;
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Campo(h, 77, 79), -1) != 97)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string agencia = rtl::Trim(Sub(h, 27, 30)), conta = rtl::Trim(Sub(h, 32, 39));
    const std::string codigo = rtl::Trim(longo ? Sub(h, 150, 156) : Sub(h, 41, 46));
    ValidarDadosRetorno(agencia, conta);
    b.NumeroArquivo = NumeroOu(Sub(h, 101, 107), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100));
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
        c.SetAgencia(agencia);
        c.AgenciaDigito = Sub(h, 31, 31);
        c.SetConta(conta);
        c.ContaDigito = Sub(h, 40, 40);
        c.CodigoCedente = codigo;
        c.Convenio = codigo;
    }
    b.ListadeBoletos.clear();
    b.Banco.SetTamanhoMaximoNossoNum(tamanho);
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view tipoLinha = Campo(l, 1, 1);
        if (!(tipoLinha == "1" || (longo && tipoLinha == "7"))) continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(longo ? Campo(l, 39, 63) : Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        if (Em(ocorrencia, {5, 6, 7, 8, 15, 46})) {
            t.CodigoLiquidacao = longo ? Sub(l, 109, 110) : std::to_string(ocorrencia);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            const std::string m = longo ? Sub(l, 87, 88) : Sub(l, 81, 82);
            // Short layout: a reason that is not a number (blanks are 0) stops the reading.
            const int n = longo || rtl::Trim(m).empty() ? NumeroOu(m, 0) : rtl::StrToInt(rtl::Trim(m));
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        t.SetCarteira(Campo(l, 107, 108));
        // The short variant's 063-073 is the number as the remittance
        // composed it: the agreement (four or six digits) and the title's
        // seven or five; the title is the digits after the agreement.
        if (longo) {
            t.SetNossoNumero(Campo(l, 71, 80));
        } else {
            const std::string composto = rtl::Trim(std::string(Campo(l, 63, 73)));
            const size_t proprio = codigo.size() <= 4 ? 7 : 5;
            t.SetNossoNumero(composto.size() > proprio ? composto.substr(composto.size() - proprio) : composto);
        }
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        if (LerNumeroCNAB(Campo(l, 176, 181)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 176, 181));
    }
}

}  // namespace quarv::boleto
