#include "payments/boleto/banks/REZoBancoComum.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

std::string ZN(int64_t v, int n) {
    TRegistroCNAB r(n);
    r.Z(v, n);
    return std::move(r.Texto());
}

std::string ZT(std::string_view t, int n, char c) {
    TRegistroCNAB r(n);
    r.ZT(t, n, c);
    return std::move(r.Texto());
}

std::string XT(std::string_view utf8, int n) {
    TRegistroCNAB r(n);
    r.X(utf8, n);
    return std::move(r.Texto());
}

void Sobrepor(std::string& registro, int posicao, const std::string& valor) {
    registro.replace(static_cast<size_t>(posicao - 1), valor.size(), valor);
}

std::string EsquerdaZeros(std::string_view t, int n) {
    std::string r(t.substr(0, static_cast<size_t>(std::max(n, 0))));
    r.append(static_cast<size_t>(n) - r.size(), '0');
    return r;
}

std::string Sub(std::string_view l, int de, int ate) { return std::string(Campo(l, de, ate)); }

int Inteiro(std::string_view s) {
    int64_t v;
    return rtl::TryStrToInt64(rtl::TrimView(s), v) ? static_cast<int>(v) : 0;
}

int NumeroOu(std::string_view s, int senao) {
    const std::string_view t = rtl::TrimView(s);
    return !t.empty() && t.size() < 10 && rtl::IsDigits(t) ? rtl::StrToInt(t) : senao;
}

bool Em(int v, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), v) != lista.end(); }

std::string NumeroEm(const std::string& numero, int n) {
    std::string d = numero;
    if (static_cast<int>(d.size()) > n) {
        const size_t excesso = d.size() - static_cast<size_t>(n);
        if (d.find_first_not_of('0') < excesso)
            throw EREZoBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(n));
        d.erase(0, excesso);
    }
    return ZT(d, n);
}

std::string ContagemEm(int64_t v, int n, const std::string& mensagem) {
    if (!CabeNoCampo(v, n)) throw EREZoBoleto(mensagem);
    return ZN(v, n);
}

std::string NumeroNoCampo(int64_t v, int n, TREZoTitulo& t, const char* campo) {
    return ContagemEm(v, n, "[" + t.GetNossoNumero() + "] Valor de " + campo + " excede o tamanho do campo");
}

std::string OutrosMotivos(int codigo) {
    return (codigo >= 0 && codigo < 10 ? "0" : "") + std::to_string(codigo) + " - Outros Motivos";
}

int64_t InteiroDeDigitos(const std::string& s) { return rtl::StrToInt64Def(rtl::SomenteNumeros(s), 0); }

std::string EnderecoCompleto(const std::string& logradouro, const std::string& numero,
                             const std::string& complemento) {
    return logradouro + " " + numero + " " + complemento;
}

std::string MaiusculasAscii(std::string texto) {
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

std::string MensagensUnidas(const TREZoTitulo& t) {
    std::string r;
    for (int i = 0; i < t.Mensagem.Count(); ++i) r += rtl::Trim(t.Mensagem[i]) + " ";
    return rtl::Trim(r);
}

std::string CampoLivreConferido(std::string livre, TREZoTitulo& t) {
    if (livre.size() != 25 || !rtl::IsDigits(livre))
        throw EREZoBoleto("Campo livre do código de barras inválido para o título de Nosso Número " +
                          t.GetNossoNumero() + ": deve ter 25 dígitos (" + livre + ")");
    return livre;
}

void LerValoresSegmentoU(TREZoTitulo& t, std::string_view l) {
    t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32)).ToDouble();
    t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
    t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
    t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
    t.ValorPago = LerValorCNAB(Campo(l, 78, 92));
    t.ValorRecebido = LerValorCNAB(Campo(l, 93, 107));
    t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
    t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
}

void LerValoresRetorno400(TREZoTitulo& t, std::string_view l) {
    t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
    t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
    t.ValorRecebido = LerValorCNAB(Campo(l, 254, 266));
    t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279)).ToDouble();
    t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
}

namespace {

const TOcorrenciaBanco* PorCodigo(std::span<const TOcorrenciaBanco> l, int codigo) {
    for (const auto& e : l)
        if (e.codigo == codigo) return &e;
    return nullptr;
}

const TOcorrenciaBanco* PorTipo(std::span<const TOcorrenciaBanco> l, TREZoTipoOcorrencia tipo) {
    for (const auto& e : l)
        if (e.tipo == tipo) return &e;
    return nullptr;
}

}  // namespace

bool TTabelaOcorrencias::Tipo(TREZoLayoutRemessa formato, int codigo, TREZoTipoOcorrencia& tipo) const {
    const TOcorrenciaBanco* e = PorCodigo(proprios(formato), codigo);
    if (!e) e = PorCodigo(comuns_, codigo);
    if (e) tipo = e->tipo;
    return e != nullptr;
}

bool TTabelaOcorrencias::Codigo(TREZoLayoutRemessa formato, TREZoTipoOcorrencia tipo, int& codigo) const {
    const TOcorrenciaBanco* e = PorTipo(proprios(formato), tipo);
    if (!e) e = PorTipo(comuns_, tipo);
    if (e) codigo = e->codigo;
    return e != nullptr;
}

const char* TTabelaOcorrencias::Texto(TREZoLayoutRemessa formato, int codigo) const {
    const TOcorrenciaBanco* e = PorCodigo(proprios(formato), codigo);
    if (!e) e = PorCodigo(comuns_, codigo);
    return e ? e->texto : nullptr;
}

const TCodigoTexto kMotivosTarifasCobranca[20] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

const char* BuscarTexto(std::span<const TCodigoTexto> lista, int codigo) {
    for (const auto& e : lista)
        if (e.codigo == codigo) return e.texto;
    return nullptr;
}

const char* BuscarMotivo(std::span<const TMotivosOcorrencia> tabela, TREZoTipoOcorrencia tipo, int codigo) {
    for (const auto& g : tabela)
        if (g.tipo == tipo || g.outroTipo == tipo) return BuscarTexto(g.motivos, codigo);
    return nullptr;
}

const char* CodigoDoTipo(std::span<const TTipoCodigo> lista, TREZoTipoOcorrencia tipo, const char* senao) {
    for (const auto& e : lista)
        if (e.tipo == tipo) return e.codigo;
    return senao;
}

TREZoTipoOcorrencia TipoDoCodigo(std::span<const TCodigoTipo> lista, int codigo, TREZoTipoOcorrencia senao) {
    for (const auto& e : lista)
        if (e.codigo == codigo) return e.tipo;
    return senao;
}

}  // namespace quarv::boleto
