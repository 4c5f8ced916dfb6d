#include "payments/boleto/banks/REZoBancoUnicred.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

const TOcorrenciaBanco kOcorrenciasUnicred[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação Normal"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {10, 118, "10-Baixado conforme instruções da Agência"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidação em Cartório"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, 93, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {24, 192, "24-Entrada rejeitada por CEP Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {32, 202, "32-Instrução Rejeitada"},
    {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
};

// Remittance codes of a kind: CNAB 400 and CNAB 240 (any other registers).
struct TMovimentoUnicred {
    TREZoTipoOcorrencia tipo;
    const char *c400, *c240;
};
const TMovimentoUnicred kMovimentosUnicred[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {7, "06", "06"},  {9, "09", "09"},
    {11, "18", "25"}, {12, "19", "11"}, {15, "08", "01"}, {16, "31", "01"}, {17, "01", "22"},
    {26, "10", "01"}, {58, "01", "23"}, {71, "45", "01"}, {72, "46", "01"}, {73, "47", "01"}};

const TCodigoTipo kTiposRemessaUnicred[] = {{2, 1},  {3, 27},  {4, 3},   {5, 4},   {6, 7},   {7, 17},
                                            {8, 15}, {9, 9},   {18, 11}, {19, 12}, {22, 19}, {23, 20},
                                            {24, 21}, {31, 16}, {68, 23}, {69, 24}};

// The reasons the bank's texts are given for (the others take the " - Outros Motivos" form).
const TCodigoTexto kMotivos240Confirmado[] = {{0, "00-Ocorrencia aceita"}};
const TCodigoTexto kMotivos240Rejeitado[] = {
    {1, "01 - Código do Banco Inválido"},
    {4, "04-Código de Movimento não permitido para a carteira"},
    {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {27, "27–Valor de juros inválido"},
    {28, "28–Código de Desconto inválido"},
    {29, "29–Valor de Desconto inválido"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {45, "45-Nome Sacado nao informado"},
    {57, "57–Código de Multa inválido"},
    {58, "58–Data de Multa inválido"},
    {59, "59–Valor / percentual de Multa inválido"},
    {79, "79–Data de Juros inválida"},
    {80, "80–Data de Desconto inválida"},
    {86, "86-Seu Número Inválido"},
};
const TMotivosOcorrencia kMotivos240[] = {{246, 246, kMotivos240Confirmado}, {247, 247, kMotivos240Rejeitado}};

const TCodigoTexto kMotivos400Alteracao[] = {{1, "01-Código do Banco inválido"},
                                             {5, "05-Código da ocorrência não numérico"},
                                             {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
                                             {85, "85-Título com Pagamento Vinculado."}};
const TCodigoTexto kMotivos400Agencia[] = {{0, "00-Baixado comandada"}};
const TCodigoTexto kMotivos400Arquivo[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivos400Baixa[] = {{4, "04-Codigo de ocorrencia nao permitido para a carteira"},
                                         {7, "07-Agencia\\Conta\\Digito invalidos"},
                                         {8, "08-Nosso numero invalido"},
                                         {10, "10-Carteira invalida"},
                                         {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
                                         {40, "40-Titulo com ordem de protesto emitido"},
                                         {60, "60-Movimento para titulo nao cadastrado"},
                                         {77, "70-Transferencia para desconto nao permitido para a carteira"},
                                         {85, "85-Titulo com pagamento vinculado"}};
const TCodigoTexto kMotivos400Cep[] = {{0, "00-CEP invalido"}};
const TCodigoTexto kMotivos400Instrucao[] = {{2, "02-Código do registro detalhe inválido"},
                                             {31, "31-Concessão de desconto - Já existe desconto anterior"},
                                             {36, "36-Concessão abatimento - Já existe abatimento anterior"},
                                             {46, "46-Tipo/número de inscrição do Sacado inválidos"}};
const TCodigoTexto kMotivos400Liquidado[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
const TCodigoTexto kMotivos400Cartorio[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
const TCodigoTexto kMotivos400Rejeitado[] = {{3, "03-Codigo da Ocorrencia Invalida"},
                                             {7, "07-Agencia\\Conta\\Digito invalido"},
                                             {44, "44-Agencia cedente nao prevista"},
                                             {46, "46-Tipo/numero inscricao sacado invalido"}};
const TMotivosOcorrencia kMotivos400[] = {
    {106, 106, kMotivos400Alteracao}, {118, 118, kMotivos400Agencia},   {120, 120, kMotivos400Arquivo},
    {126, 126, kMotivos400Baixa},     {192, 192, kMotivos400Cep},       {202, 202, kMotivos400Instrucao},
    {205, 205, kMotivos400Liquidado}, {207, 207, kMotivos400Cartorio},  {246, 246, kMotivos240Confirmado},
    {247, 247, kMotivos400Rejeitado}};

// An amount in cents for a field of n digits, refused when wider.
std::string Centavos(rtl::Currency v, int n, TREZoTitulo& t, const char* campo) {
    return NumeroNoCampo(CentavosBoleto(v), n, t, campo);
}
std::string Vezes100(double v, int n, TREZoTitulo& t, const char* campo) {
    return NumeroNoCampo(static_cast<int64_t>(rtl::RoundHalfUp(v * 100.0)), n, t, campo);
}

}  // namespace

TREZoBancoUnicredRS::TREZoBancoUnicredRS(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 91;
    Digito = 4;
    Nome = "UNICRED";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    IdentificacaoSistema = "113";
    MultiplicadorFinal = 7;
}

std::string TREZoBancoUnicredRS::CarteiraDois(const TREZoTitulo& t) {
    return ZT(rtl::Trim(t.GetCarteira()), 3).substr(1, 2);
}

std::string TREZoBancoUnicredRS::ComporCarteiraNossoNumero(TREZoTitulo& t) {
    return CarteiraDois(t) + t.GetNossoNumero();
}

std::string TREZoBancoUnicredRS::GetDigitoCalculado() {
    const int r = CalcDigito.ModuloFinal();
    return r <= 1 ? "0" : std::to_string(11 - r);
}

std::string TREZoBancoUnicredRS::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return CampoLivreConferido(DigitosZT(c.GetAgencia(), 4) + ZT(rtl::RightStr(c.GetConta() + c.ContaDigito, 10), 10) +
                                   t.GetNossoNumero() + CalcularDigitoNossoNumero(t),
                               t);
}

std::string TREZoBancoUnicredRS::GetCodigoMora(TREZoTitulo& t) {
    switch (t.CodigoMoraJuros) {
    case 0: return "1";
    case 1: return "2";
    case 4: return "4";
    default: return "5";
    }
}

std::string TREZoBancoUnicredRS::GetCodigoDesconto(TREZoTitulo& t) { return t.TipoDesconto != 0 ? "1" : "0"; }

std::string TREZoBancoUnicredRS::GetCodigoMulta(TREZoTitulo& t) {
    return t.CodigoMulta == 0 ? "1" : t.CodigoMulta == 1 ? "2" : "3";
}

int TREZoBancoUnicredRS::GetTamanhoContaRetorno() { return 12; }
std::string TREZoBancoUnicredRS::GetContaHeader240() { return Cedente().CodigoCedente; }

std::string TREZoBancoUnicredRS::MontarCampoNossoNumero(TREZoTitulo& t) {
    return CarteiraDois(t) + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoUnicredRS::AcrescentarDetalhe(TREZoTitulo& t, TListaRegistros& linhas, std::string detalhe) {
    linhas.push_back(MaiusculasLatin1(std::move(detalhe)));
    std::string mensagem = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    if (!mensagem.empty()) linhas.push_back(MaiusculasLatin1(std::move(mensagem)));
}

void TREZoBancoUnicredRS::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    const std::string agencia = ZN(InteiroDeDigitos(c.GetAgencia()), 5);
    const std::string conta = ZN(InteiroDeDigitos(c.GetConta()), 7);
    TRegistroCNAB r(400);
    r.L("1").L(agencia).X(c.AgenciaDigito, 1).L(ZT(conta, 12)).X(c.ContaDigito, 1).L("0");
    r.Z(InteiroDeDigitos(t.GetCarteira()), 3).L(agencia + conta).X(c.ContaDigito, 1).X(t.SeuNumero, 25);
    r.L("091").L("00").ZT(nn + digito, 15).L(Centavos(t.ValorDescontoPorDia, 10, t, "desconto por dia"));
    r.L("0").Brancos(12).L("0").Brancos(2).L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo));
    r.X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.L(Centavos(t.GetValorDocumento(), 13, t, "documento")).Zeros(11).Data(t.DataDocumento, false);
    r.L(MontarInstrucoesProtesto(t)).L(Vezes100(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(Centavos(t.ValorDesconto, 13, t, "desconto")).ZT(nn, 10).X(digito, 1).L("00");
    r.L(Centavos(t.ValorAbatimento, 13, t, "abatimento")).L(GetTipoInscricaoSacado(t));
    r.L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 40).X(s.Logradouro + " " + s.Numero, 40).X(s.Bairro, 12);
    r.X(s.CEP, 8).X(s.Cidade, 20).X(s.UF, 2).Brancos(38).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    AcrescentarDetalhe(t, linhas, std::move(r.Texto()));
}

// ---- CNAB 240 ------------------------------------------------------------------------------

// Segments P, Q and, with a fine, R, numbered one after another in the batch
// and counted for the engine's trailer.
std::string TREZoBancoUnicredRS::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        ++QtdRegsLote;
        r.Z(Numero, 3).L("0001").L("3").Z(QtdRegsLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    const bool desconto = t.ValorDesconto > rtl::Currency();
    const bool protesto = t.GetDataProtesto() > 0 && t.GetDiasDeProtesto() > 0;
    const std::string codigoProtesto = protesto ? GetTipoDiasProtesto(t) : "3";

    TRegistroCNAB p(240);
    inicio(p, "P");
    p.ZT(c.GetAgencia(), 5).X(c.AgenciaDigito, 1).ZT(c.GetConta(), 12).ZT(c.ContaDigito, 1).L("0");
    p.L(EsquerdaZeros(nn + digito, 11)).Brancos(8).ZT(CarteiraDois(t), 2).Brancos(4).X(t.NumeroDocumento, 15);
    p.Data(t.GetVencimento(), true).L(Centavos(t.GetValorDocumento(), 15, t, "documento")).Brancos(6).L("N");
    p.Brancos(1).L(GetCodigoAceite(t)).Data(t.DataDocumento, true).L(GetCodigoMora(t)).Brancos(8);
    p.L(t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros, 15, t, "juros") : std::string(15, '0'));
    p.L(GetCodigoDesconto(t)).Data(desconto ? t.DataDesconto : 0, true);
    p.L(desconto ? Centavos(t.ValorDesconto, 15, t, "desconto") : std::string(15, '0')).Brancos(15);
    p.L(Centavos(t.ValorAbatimento, 15, t, "abatimento")).X(t.SeuNumero, 25).L(codigoProtesto);
    p.L(codigoProtesto != "3" ? ContagemEm(t.GetDiasDeProtesto(), 2,
                                           "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                              : "00");
    p.Brancos(4).L("09").Zeros(10).Brancos(1);

    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(s.Pessoa == pJuridica ? "2" : "1").L(DigitosZT(s.CNPJCPF, 15)).X(s.NomeSacado, 40);
    q.X(s.Logradouro + " " + s.Numero + " " + s.Complemento, 40).X(s.Bairro, 15).L(DigitosZT(s.CEP, 8));
    q.X(s.Cidade, 15).X(s.UF, 2);
    q.L(av.Pessoa == pJuridica ? "2" : !rtl::Trim(av.CNPJCPF).empty() ? "1" : "0").L(DigitosZT(av.CNPJCPF, 15));
    q.X(av.NomeAvalista, 40).Brancos(31);
    std::string registros = p.Texto() + "\r\n" + q.Texto();
    if (t.PercentualMulta <= 0) return registros;

    const std::string codigoMulta = GetCodigoMulta(t);
    std::string multa(15, '0');
    if (codigoMulta == "1")
        multa = NumeroNoCampo(static_cast<int64_t>(rtl::RoundHalfUp(
                                  static_cast<double>(CentavosBoleto(t.GetValorDocumento())) * t.PercentualMulta / 100.0)),
                              15, t, "multa");
    else if (codigoMulta == "2")
        multa = Vezes100(t.PercentualMulta, 15, t, "multa");
    TRegistroCNAB r(240);
    inicio(r, "R");
    r.Brancos(48).L(codigoMulta).Brancos(8).L(multa).Brancos(151);
    return registros + "\r\n" + r.Texto();
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoUnicredRS::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasUnicred)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasUnicred)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return "02";
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& o : kOcorrenciasUnicred)
        if (o.codigo == codigo) return o.texto;
    return {};
}

// CNAB 240 gives texts for entries only (none for other kinds); CNAB 400 for
// the kinds of its table, the " - Outros Motivos" form for any other code.
std::string TREZoBancoUnicredRS::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (Boleto().LayoutRemessa == c240) {
        if (tipo != 246 && tipo != 247) return {};
        const char* t = BuscarMotivo(kMotivos240, tipo, motivo);
        return t ? t : OutrosMotivos(motivo);
    }
    const char* t = BuscarMotivo(kMotivos400, tipo, motivo);
    return t ? t : OutrosMotivos(motivo);
}

TREZoTipoOcorrencia TREZoBancoUnicredRS::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaUnicred, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    for (const auto& m : kMovimentosUnicred)
        if (m.tipo == tipo) return Boleto().LayoutRemessa == c240 ? m.c240 : m.c400;
    return "01";
}

// ---- Unicred SC ----------------------------------------------------------------------------

TREZoBancoUnicredSC::TREZoBancoUnicredSC(TREZoBanco* banco) : TREZoBancoUnicredRS(banco) {
    Numero = 237;
    Digito = 2;
    Nome = "BRADESCO";
    TamanhoMaximoNossoNum = 11;
    IdentificacaoSistema = "MX";
}

std::string TREZoBancoUnicredSC::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return CampoLivreConferido(DigitosZT(c.GetAgencia(), 4) + ZT(CarteiraDois(t), 2) + ZT(t.GetNossoNumero(), 11) +
                                   ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
                               t);
}

std::string TREZoBancoUnicredSC::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                               {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    const std::string e = rtl::Trim(t.EspecieDoc);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    return t.EspecieDoc;
}

void TREZoBancoUnicredSC::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB r(400);
    r.L("1").Brancos(19).L("0").L("009").L("0").Z(InteiroDeDigitos(c.GetAgencia()), 4);
    r.Z(InteiroDeDigitos(c.GetConta()), 7).X(c.ContaDigito, 1).X(t.SeuNumero, 25).L("000").L(multa ? "2" : "0");
    r.L(multa ? Vezes100(t.PercentualMulta, 4, t, "multa") : "0000").ZT(nn, 11).X(digito, 1);
    r.L(Centavos(t.ValorDescontoPorDia, 10, t, "desconto por dia")).L("2").Brancos(12).L("2").Brancos(2);
    r.L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).L(Centavos(t.GetValorDocumento(), 13, t, "documento")).L("000").L("00000");
    r.X(GetCodigoEspecieDocumento(t), 2).L("N").Data(t.DataDocumento, false).L(MontarInstrucoesProtesto(t));
    r.L(Vezes100(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(Centavos(t.ValorDesconto, 13, t, "desconto")).L(Centavos(t.ValorIOF, 13, t, "IOF"));
    r.L(Centavos(t.ValorAbatimento, 13, t, "abatimento")).L(GetTipoInscricaoSacado(t)).L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(s.Logradouro + " " + s.Numero, 40);
    r.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 12).X(s.CEP, 8).X(s.Bairro, 20);
    r.X(s.Cidade, 38).X(s.UF, 2).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    AcrescentarDetalhe(t, linhas, std::move(r.Texto()));
}

}  // namespace quarv::boleto
