// Fuzz body: a save file loaded the way the game loads it at launch (decipher, JSON, the user
// record). The first byte picks what the rest is: the file's raw bytes, or a plain text that is
// enciphered with the game's key first, so that the JSON and record readers see varied input.
// Whatever loads must save and load back to the same record.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/save/cryptor.h"
#include "game/save/data_converter.h"
#include "game/save/save_load_component.h"
#include "game/save/user_data_manager.h"

namespace pelmora::fuzz {

int fuzzOneSaveFile(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    if (size == 0) return 0;
    const std::string path = scratchDirectory() + "/user_data.bin";
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path + ".damaged", ignored);

    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        // Plain text: enciphered as the game does (up to its first NUL).
        if (!body.empty() && body[0] != '\0') {
            PELMORA_FUZZ_CHECK(Cryptor::encryptAES128ToFile(SaveLoadComponent::kDefaultKeyText, body.c_str(), path.c_str()),
                               "the scratch save file can be written");
        }
    } else {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }

    UserData loaded;
    {
        UserDataManager manager(std::make_unique<SaveLoadComponent>(path));
        loaded = *manager.getUserData();
        // Saving what was loaded and loading it again must give the same record.
        PELMORA_FUZZ_CHECK(manager.getSaveLoadComponent()->writeNow(data_converter::mapFrom(&loaded)),
                           "a loaded record can be saved");
    }
    {
        UserDataManager again(std::make_unique<SaveLoadComponent>(path));
        PELMORA_FUZZ_CHECK(again.getUserData()->coin == loaded.coin, "coins survive a save and a load");
        PELMORA_FUZZ_CHECK(again.getUserData()->item == loaded.item, "item counts survive a save and a load");
    }
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path + ".damaged", ignored);
    return 0;
}

}  // namespace pelmora::fuzz
