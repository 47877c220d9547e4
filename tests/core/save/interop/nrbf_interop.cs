// An independent reader and writer of the save format: the runtime's own binary formatter.
//   nrbf_interop read FILE
//     prints the record's members one per line, as NAME=VALUE
//   nrbf_interop write FILE TotalCash IsTrucksDataPopulated TotalTrucks CurrentTruck LIST
//     LIST is comma-separated 1/0, "absent" for no array, or empty for an empty array
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class TruckGameData {
  public int TotalCash;
  public bool IsTrucksDataPopulated;
  public int TotalTrucks;
  public int CurrentTruck;
  public bool[] TruckUnlockedOrNot;
}

// The game's files name the game's library, which does not exist here.
sealed class AnyLibraryBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName == "TruckGameData") return typeof(TruckGameData);
    throw new SerializationException("unexpected type " + typeName + " in " + assemblyName);
  }
}

static class NrbfInterop {
  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "read") return Read(args[1]);
      if (args.Length == 7 && args[0] == "write") return Write(args);
    } catch (Exception e) {
      Console.Error.WriteLine("nrbf_interop: " + e.Message);
      return 1;
    }
    Console.Error.WriteLine("usage: nrbf_interop read FILE | write FILE cash populated trucks current list");
    return 2;
  }

  static int Read(string file) {
    using (var stream = File.OpenRead(file)) {
      var formatter = new BinaryFormatter { Binder = new AnyLibraryBinder() };
      var record = (TruckGameData)formatter.Deserialize(stream);
      if (stream.Position != stream.Length) {
        Console.Error.WriteLine("nrbf_interop: " + (stream.Length - stream.Position) + " bytes after the record");
        return 1;
      }
      Console.Out.Write("TotalCash=" + record.TotalCash.ToString(CultureInfo.InvariantCulture) + "\n");
      Console.Out.Write("IsTrucksDataPopulated=" + (record.IsTrucksDataPopulated ? "true" : "false") + "\n");
      Console.Out.Write("TotalTrucks=" + record.TotalTrucks.ToString(CultureInfo.InvariantCulture) + "\n");
      Console.Out.Write("CurrentTruck=" + record.CurrentTruck.ToString(CultureInfo.InvariantCulture) + "\n");
      Console.Out.Write("TruckUnlockedOrNot=" + (record.TruckUnlockedOrNot == null ? "absent"
          : string.Join(",", record.TruckUnlockedOrNot.Select(b => b ? "1" : "0"))) + "\n");
    }
    return 0;
  }

  static int Write(string[] args) {
    var record = new TruckGameData {
      TotalCash = int.Parse(args[2], CultureInfo.InvariantCulture),
      IsTrucksDataPopulated = args[3] == "true",
      TotalTrucks = int.Parse(args[4], CultureInfo.InvariantCulture),
      CurrentTruck = int.Parse(args[5], CultureInfo.InvariantCulture),
      TruckUnlockedOrNot = args[6] == "absent" ? null
          : args[6] == "" ? new bool[0]
          : args[6].Split(',').Select(entry => entry == "1").ToArray(),
    };
    using (var stream = File.Create(args[1])) new BinaryFormatter().Serialize(stream, record);
    return 0;
  }
}
