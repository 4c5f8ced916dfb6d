#include "common/UnitBaseDados.h"

#include "common/Funcoes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr size_t PosCaminho = 4, PosDescricao = 260, PosIcone = 516, PosLigacao = 520;

void GravarInt32(std::string& b, size_t pos, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t LerInt32(std::string_view b, size_t pos) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(b[pos + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

// A short string: length byte and up to 255 Windows-1252 characters.
void GravarTexto(std::string& b, size_t pos, std::string_view texto) {
    std::string bytes = rtl::FromUtf8(rtl::Copy(texto, 1, 255), rtl::TEncoding::Windows1252);
    if (bytes.size() > 255) bytes.resize(255);
    b[pos] = static_cast<char>(bytes.size());
    b.replace(pos + 1, bytes.size(), bytes);
}

std::string LerTexto(std::string_view b, size_t pos) {
    size_t n = static_cast<uint8_t>(b[pos]);
    return rtl::ToUtf8(b.substr(pos + 1, n), rtl::TEncoding::Windows1252);
}

}  // namespace

std::string ArquivoBaseDados() { return PastaUsuario() + "BASE.DAT"; }

TBaseDados::TBaseDados(std::string arquivo) : arquivo_(std::move(arquivo)) { Carregar(); }

std::string TBaseDados::CodificarRegistro(const TRegistroBaseDados& r) {
    std::string b(TamanhoRegistroBaseDados, '\0');
    GravarInt32(b, 0, r.Ordinal);
    GravarTexto(b, PosCaminho, r.Caminho);
    GravarTexto(b, PosDescricao, r.Descricao);
    GravarInt32(b, PosIcone, r.Icone);
    GravarInt32(b, PosLigacao, 0);
    return b;
}

TRegistroBaseDados TBaseDados::DecodificarRegistro(std::string_view b) {
    if (b.size() < TamanhoRegistroBaseDados) throw rtl::Exception("Registro de base de dados incompleto");
    TRegistroBaseDados r;
    r.Ordinal = LerInt32(b, 0);
    r.Caminho = LerTexto(b, PosCaminho);
    r.Descricao = LerTexto(b, PosDescricao);
    r.Icone = LerInt32(b, PosIcone);
    return r;
}

void TBaseDados::Carregar() {
    Limpar();
    std::string origem = arquivo_;
    // The user's list not made yet: the one an administrator left beside the
    // program is read (and the user's own written at the first save).
    if (!rtl::FileExists(origem) && origem == ArquivoBaseDados() && rtl::FileExists(PastaAplicacao() + "BASE.DAT"))
        origem = PastaAplicacao() + "BASE.DAT";
    if (!rtl::FileExists(origem)) {
        try {
            rtl::WriteFileBytes(arquivo_, "");
        } catch (const rtl::Exception&) {
            // A folder that cannot take the file leaves the list empty.
        }
        return;
    }
    const std::string dados = rtl::ReadFileBytes(origem);
    // Whole records only: a partial last record (a torn write) is left out.
    for (size_t pos = 0; pos + TamanhoRegistroBaseDados <= dados.size(); pos += TamanhoRegistroBaseDados)
        Adicionar(DecodificarRegistro(std::string_view(dados).substr(pos, TamanhoRegistroBaseDados)));
}

void TBaseDados::Salvar() {
    std::string dados;
    dados.reserve(registros_.size() * TamanhoRegistroBaseDados);
    int32_t ordinal = 0;
    for (TRegistroBaseDados r : registros_) {
        r.Ordinal = ordinal++;
        dados += CodificarRegistro(r);
    }
    rtl::WriteFileBytes(arquivo_, dados, true);
}

void TBaseDados::Adicionar(const TRegistroBaseDados& registro) {
    TRegistroBaseDados r;
    r.Caminho = registro.Caminho;
    r.Descricao = registro.Descricao;
    r.Icone = registro.Icone;
    r.Ordinal = registros_.empty() ? 0 : registros_.back().Ordinal + 1;
    registros_.push_back(std::move(r));
}

void TBaseDados::Remover(std::string_view descricao) {
    for (auto it = registros_.begin(); it != registros_.end(); ++it)
        if (it->Descricao == descricao) {
            registros_.erase(it);
            return;
        }
}

std::string TBaseDados::CaminhoPorDescricao(std::string_view descricao) const {
    for (const auto& r : registros_)
        if (r.Descricao == descricao) return r.Caminho;
    return {};
}

}  // namespace quarv
