#include "registers/TabelaIBPT.h"

#include <algorithm>
#include <charconv>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr size_t CamposLinha = 13;

// The key of the exact look-up: table, code, ex.
void MontarChave(std::string& chave, TIBPTaxTabela tabela, std::string_view codigo, std::string_view ex) {
    chave.clear();
    chave.push_back(static_cast<char>('0' + tabela));
    chave.append(codigo);
    chave.push_back('\x1f');
    chave.append(ex);
}

// Splits one line at ";" honouring '"' quotes (a doubled quote is one).
void Campos(std::string_view linha, std::vector<std::string>& campos) {
    campos.clear();
    std::string atual;
    bool aspas = false;
    for (size_t i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (aspas) {
            if (c == '"') {
                if (i + 1 < linha.size() && linha[i + 1] == '"') {
                    atual.push_back('"');
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual.push_back(c);
            }
        } else if (c == '"') {
            aspas = true;
        } else if (c == ';') {
            campos.push_back(std::move(atual));
            atual.clear();
        } else {
            atual.push_back(c);
        }
    }
    campos.push_back(std::move(atual));
}

double Taxa(std::string_view s) {
    std::string t = rtl::Trim(s);
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() ? v : 0;
}

rtl::TDateTime Data(std::string_view s) {
    rtl::TDateTime d = 0;
    return rtl::TryStrToDate(rtl::Trim(s), d) ? d : 0;
}

}  // namespace

void TTabelaIBPT::Limpar() {
    registros_.clear();
    indice_.clear();
    for (auto& o : ordem_) o.clear();
    VigenciaInicio = VigenciaFim = 0;
    ChaveArquivo.clear();
    VersaoArquivo.clear();
    Fonte.clear();
}

void TTabelaIBPT::Carregar(std::string_view texto) {
    Limpar();
    std::string convertido;
    if (!rtl::IsValidUtf8(texto)) {
        convertido = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
        texto = convertido;
    }
    std::vector<std::string> c;
    c.reserve(CamposLinha + 1);
    std::string chave;
    bool cabecalho = true;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string_view::npos) fim = texto.size();
        std::string_view linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        Campos(linha, c);
        if (c.size() != CamposLinha) continue;
        const std::string tipo = rtl::Trim(c[2]);
        if (tipo.empty()) continue;
        TIBPTaxRegistro r;
        r.NCM = rtl::Trim(c[0]);
        r.Excecao = rtl::Trim(c[1]);
        r.Tabela = tipo == "1" ? tabNBS : tipo == "2" ? tabServicos : tabNCM;
        r.Descricao = std::move(c[3]);
        r.FederalNacional = Taxa(c[4]);
        r.FederalImportado = Taxa(c[5]);
        r.Estadual = Taxa(c[6]);
        r.Municipal = Taxa(c[7]);
        if (registros_.empty()) {
            VigenciaInicio = Data(c[8]);
            VigenciaFim = Data(c[9]);
            ChaveArquivo = rtl::Trim(c[10]);
            VersaoArquivo = rtl::Trim(c[11]);
            Fonte = rtl::Trim(c[12]);
        }
        MontarChave(chave, r.Tabela, r.NCM, r.Excecao);
        // The first line of a code and ex is the one looked up.
        indice_.emplace(chave, registros_.size());
        registros_.push_back(std::move(r));
    }
    if (registros_.empty()) throw EIBPTax("Arquivo IBPTax sem registros");
    if (VigenciaInicio == 0 || VigenciaFim == 0) {
        Limpar();
        throw EIBPTax("Arquivo IBPTax sem vigência válida");
    }
    for (size_t i = 0; i < registros_.size(); ++i) ordem_[registros_[i].Tabela].push_back(i);
    for (auto& o : ordem_)
        std::stable_sort(o.begin(), o.end(), [&](size_t a, size_t b) { return registros_[a].NCM < registros_[b].NCM; });
}

const TIBPTaxRegistro* TTabelaIBPT::Procurar(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela,
                                             bool parcial) const {
    if (registros_.empty()) return nullptr;
    thread_local std::string chave;
    MontarChave(chave, tabela, codigo, ex);
    if (const auto i = indice_.find(chave); i != indice_.end()) return &registros_[i->second];
    if (!parcial || codigo.empty()) return nullptr;
    const auto& o = ordem_[tabela];
    const auto p = std::lower_bound(o.begin(), o.end(), codigo,
                                    [&](size_t a, std::string_view c) { return registros_[a].NCM < c; });
    if (p == o.end() || registros_[*p].NCM.compare(0, codigo.size(), codigo) != 0) return nullptr;
    return &registros_[*p];
}

}  // namespace quarv
